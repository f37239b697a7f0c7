# The libraries that the program and its tests link, for wasm: libopenmpt from its prefix,
# GoogleTest from Debian's sources, and zlib and libpng compiled here from Debian's source
# packages (emscripten's own ports would download theirs).
add_library(PkgConfig::OPENMPT STATIC IMPORTED)
set_target_properties(PkgConfig::OPENMPT PROPERTIES
    IMPORTED_LOCATION "${ZQ49_WEB_OPENMPT}/lib/libopenmpt.a"
    INTERFACE_INCLUDE_DIRECTORIES "${ZQ49_WEB_OPENMPT}/include")

set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL) # GTest::

# Unpacks the tarball of a Debian source package into the build once; OUT names its top folder.
function(zq49_unpack_source package out)
    file(GLOB tarball "${ZQ49_WEB_SOURCES}/${package}_*.orig.tar.*")
    if(NOT tarball)
        message(FATAL_ERROR "The source package ${package} is missing from ${ZQ49_WEB_SOURCES}: "
                            "tools/ensure-packages.sh fetches it (./test does)")
    endif()
    set(destination "${CMAKE_BINARY_DIR}/web-deps/${package}")
    if(NOT IS_DIRECTORY "${destination}")
        file(ARCHIVE_EXTRACT INPUT "${tarball}" DESTINATION "${destination}")
    endif()
    file(GLOB top LIST_DIRECTORIES true "${destination}/*")
    set(${out} "${top}" PARENT_SCOPE)
endfunction()

zq49_unpack_source(zlib zlib_dir)
add_library(zq_web_zlib STATIC)
foreach(name adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate
        inftrees trees uncompr zutil)
    target_sources(zq_web_zlib PRIVATE "${zlib_dir}/${name}.c")
endforeach()
target_include_directories(zq_web_zlib SYSTEM PUBLIC "${zlib_dir}")
target_compile_options(zq_web_zlib PRIVATE -w -DHAVE_UNISTD_H -DHAVE_STDARG_H)
add_library(ZLIB::ZLIB ALIAS zq_web_zlib)

zq49_unpack_source(libpng1.6 png_dir)
set(png_config "${CMAKE_BINARY_DIR}/web-deps/png-config")
configure_file("${png_dir}/scripts/pnglibconf.h.prebuilt" "${png_config}/pnglibconf.h" COPYONLY)
add_library(zq_web_png STATIC)
foreach(name png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset
        pngtrans pngwio pngwrite pngwtran pngwutil)
    target_sources(zq_web_png PRIVATE "${png_dir}/${name}.c")
endforeach()
target_include_directories(zq_web_png SYSTEM PUBLIC "${png_dir}" "${png_config}")
target_compile_options(zq_web_png PRIVATE -w)
target_link_libraries(zq_web_png PUBLIC zq_web_zlib)
add_library(PNG::PNG ALIAS zq_web_png)
