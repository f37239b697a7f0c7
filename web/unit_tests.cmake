# The unit tests that the web tree builds for wasm and the native tree runs under node, and the
# gtest filter of each that leaves out what node cannot run.
# dcl_tests: the tool's tests (ToolTest.*) start the native zq49 binary.
set(ZQ49_WEB_UNIT_TESTS platform_tests kits_test dcl_tests)
set(ZQ49_WEB_FILTER_dcl_tests
    "-ToolTest.*")
