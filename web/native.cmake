# The web tree as the native tree builds and tests it: libopenmpt for wasm, built once from
# Debian's source package, then the web tree, which takes the sources that the native build
# generates; its unit tests run under node as tests of this tree.
find_program(ZQ49_EMCC emcc)
find_program(ZQ49_NODE node)
if(NOT ZQ49_EMCC OR NOT ZQ49_NODE)
    message(STATUS "web tree left out: emscripten and node are needed")
    return()
endif()
set(ZQ49_WEB_SOURCES "${CMAKE_BINARY_DIR}/web-deps/src" CACHE PATH
    "The folder of the Debian source packages that the web tree builds")
set(zq_openmpt_tarball "${ZQ49_WEB_SOURCES}/libopenmpt_0.6.9.orig.tar.gz")
if(NOT EXISTS "${zq_openmpt_tarball}")
    message(WARNING "web tree left out: ${zq_openmpt_tarball} is missing; tools/ensure-packages.sh "
                    "fetches it (./test does)")
    return()
endif()

include(ExternalProject)
# emcc finds Debian's JavaScript modules only there.
set(zq_emscripten_env "${CMAKE_COMMAND}" -E env NODE_PATH=/usr/share/nodejs)
# The parallelism that ./test is given (nproc follows taskset).
execute_process(COMMAND nproc OUTPUT_VARIABLE zq_jobs OUTPUT_STRIP_TRAILING_WHITESPACE)

set(zq_web_openmpt "${CMAKE_BINARY_DIR}/web-deps/openmpt")
ExternalProject_Add(web_openmpt
    URL "${zq_openmpt_tarball}"
    URL_HASH SHA256=479e975abb7dc0fa9cad41bdd31f255d78d43e0726546208058d3c3fcf7b6e5a
    DOWNLOAD_EXTRACT_TIMESTAMP ON
    PREFIX "${CMAKE_BINARY_DIR}/web-deps/libopenmpt"
    BUILD_IN_SOURCE ON
    # The configure script refuses emscripten's own host name; i686's ILP32 matches wasm32.
    CONFIGURE_COMMAND ${zq_emscripten_env} emconfigure ./configure --host=i686-pc-linux-gnu
        --prefix=${zq_web_openmpt} --disable-shared --enable-static --disable-openmpt123
        --disable-examples --disable-tests --disable-doxygen-doc --without-zlib --without-mpg123
        --without-ogg --without-vorbis --without-vorbisfile --without-portaudio
        --without-portaudiocpp --without-sndfile --without-flac
        "CXXFLAGS=-O2 -fexceptions" "CFLAGS=-O2 -fexceptions"
    BUILD_COMMAND ${zq_emscripten_env} emmake make -j${zq_jobs}
    INSTALL_COMMAND ${zq_emscripten_env} emmake make install
    BUILD_BYPRODUCTS "${zq_web_openmpt}/lib/libopenmpt.a"
    LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON
    USES_TERMINAL_BUILD OFF)

set(zq_web_tree "${CMAKE_BINARY_DIR}/web-tree")
ExternalProject_Add(web_tree
    SOURCE_DIR "${CMAKE_SOURCE_DIR}"
    BINARY_DIR "${zq_web_tree}"
    CONFIGURE_COMMAND ${zq_emscripten_env} "${CMAKE_COMMAND}" -S <SOURCE_DIR> -B <BINARY_DIR>
        -G Ninja -DZQ49_WEB_TREE=ON -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
        -DZQ49_NATIVE_BUILD=${CMAKE_BINARY_DIR} -DZQ49_WEB_OPENMPT=${zq_web_openmpt}
        -DZQ49_WEB_SOURCES=${ZQ49_WEB_SOURCES}
    BUILD_COMMAND ${zq_emscripten_env} "${CMAKE_COMMAND}" --build <BINARY_DIR>
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD OFF
    # What the web tree compiles from the native build: the fonts and the packed issue.
    DEPENDS web_openmpt zq_data zq_sample_issue_pack)

# The unit tests for wasm, each binary as one test (gtest reports each of its tests), in a
# folder of its own: they touch real files through node.
include("${CMAKE_SOURCE_DIR}/web/unit_tests.cmake")
foreach(binary IN LISTS ZQ49_WEB_UNIT_TESTS)
    set(filter "${ZQ49_WEB_FILTER_${binary}}")
    set(folder "${CMAKE_BINARY_DIR}/web-test-runs/${binary}")
    file(MAKE_DIRECTORY "${folder}")
    add_test(NAME web.${binary}
        COMMAND "${ZQ49_NODE}" --no-experimental-fetch "${zq_web_tree}/${binary}.js"
                "$<$<BOOL:${filter}>:--gtest_filter=${filter}>"
        WORKING_DIRECTORY "${folder}")
endforeach()
