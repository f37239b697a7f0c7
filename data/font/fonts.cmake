# The program font and the text-mode font are made at build time from the VGA console fonts of
# console-setup-linux. Uni2-VGA16 comes first; FullGreek-VGA16, drawn from the same VGA design,
# supplies what Uni2-VGA16 lacks (the double box lines, the control-code symbols, some blocks).
set(ZQ49_CONSOLE_FONTS_DIR "/usr/share/consolefonts" CACHE PATH
    "The folder of the console fonts of console-setup-linux")
set(zq_console_fonts
    "${ZQ49_CONSOLE_FONTS_DIR}/Uni2-VGA16.psf.gz"
    "${ZQ49_CONSOLE_FONTS_DIR}/FullGreek-VGA16.psf.gz")
foreach(font IN LISTS zq_console_fonts)
    if(NOT EXISTS "${font}")
        message(FATAL_ERROR "The console font ${font} is missing: install the Debian package "
                            "console-setup-linux (sudo apt-get install console-setup-linux)")
    endif()
endforeach()

find_package(ZLIB REQUIRED)

add_library(zq_font_builder STATIC
    "${CMAKE_CURRENT_LIST_DIR}/psf.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/font_builder.cpp")
zq49_folder_view(zq_font_builder data)

add_executable(zq_font_generator "${CMAKE_CURRENT_LIST_DIR}/generate_fonts.cpp")
target_link_libraries(zq_font_generator PRIVATE zq_font_builder ZLIB::ZLIB)

set(zq_fonts_source "${CMAKE_CURRENT_BINARY_DIR}/fonts.cpp")
add_custom_command(OUTPUT "${zq_fonts_source}"
    COMMAND zq_font_generator "${zq_fonts_source}" ${zq_console_fonts}
    DEPENDS zq_font_generator ${zq_console_fonts}
    COMMENT "Generating the fonts from the console fonts"
    VERBATIM)
target_sources(zq_data PRIVATE "${zq_fonts_source}")
