# The reader for the browser, zq49_web, and the bundle of the site in bundle/: the page, its
# script and style, the sound worklet, and the reader's zq49.js, zq49.wasm and zq49.data (the
# issue's archive as the program file ZQ#49.EXE in the reader's folder /zq49).
set(zq_page_dir "${CMAKE_SOURCE_DIR}/host/web")
set(zq_bundle "${CMAKE_BINARY_DIR}/bundle")
set(zq_page_files index.html zq49-page.js zq49.css zq49-audio.js)

add_library(zq_web_issue STATIC "${ZQ49_NATIVE_ISSUE_DIR}/issue_tables.cpp")
target_include_directories(zq_web_issue PUBLIC "${CMAKE_SOURCE_DIR}")

add_executable(zq49_web "${CMAKE_SOURCE_DIR}/app/web_main.cpp")
zq49_folder_view(zq49_web app)
target_link_libraries(zq49_web PRIVATE zq_reader_run zq_host_web zq_web_issue)
set_target_properties(zq49_web PROPERTIES
    OUTPUT_NAME zq49
    RUNTIME_OUTPUT_DIRECTORY "${zq_bundle}"
    LINK_DEPENDS "${zq_page_dir}/zq49-library.js;${ZQ49_NATIVE_ISSUE_DIR}/archive.bin")
# The program file's "#" is no trouble to emcc; @ separates where it goes. The reader's deepest
# wait fits Asyncify's default stack of 4 KB; it gets a wide margin.
target_link_options(zq49_web PRIVATE
    -O2 -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -fexceptions -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    "-sASYNCIFY_IMPORTS=['zq49_sleep','zq49_yield','zq49_restore_kept']"
    "SHELL:--js-library ${zq_page_dir}/zq49-library.js"
    -lidbfs.js
    "SHELL:--preload-file ${ZQ49_NATIVE_ISSUE_DIR}/archive.bin@/zq49/ZQ#49.EXE")

foreach(file IN LISTS zq_page_files)
    add_custom_command(OUTPUT "${zq_bundle}/${file}"
        COMMAND "${CMAKE_COMMAND}" -E copy "${zq_page_dir}/${file}" "${zq_bundle}/${file}"
        DEPENDS "${zq_page_dir}/${file}"
        VERBATIM)
    list(APPEND zq_page_outputs "${zq_bundle}/${file}")
endforeach()
add_custom_target(zq49_page ALL DEPENDS ${zq_page_outputs})
