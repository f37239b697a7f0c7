# The unit tests that the web tree builds for wasm and the native tree runs under node, and the
# gtest filter of each that leaves out what node cannot run.
# dcl_tests: the tool's tests (ToolTest.*) start the native zq49 binary, and the page's wasm has
# no threads for the encoder's search ahead or its search in parts.
set(ZQ49_WEB_UNIT_TESTS platform_tests kits_test dcl_tests)
set(ZQ49_WEB_FILTER_dcl_tests
    "-ToolTest.*:Imploder.AThreadSearchingAheadGivesTheSameStream:Imploder.PartsSearchedSideBySideGiveTheSameStream:Imploder.AFailingWriterStopsTheSearchAheadToo")
