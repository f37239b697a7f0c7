# The kits' shared core: libopenmpt's mixer and the output stages of the emulated sound devices.
add_library(zq_sound_kits STATIC
    ${CMAKE_CURRENT_LIST_DIR}/devices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mod_layout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/module_player.cpp
    ${CMAKE_CURRENT_LIST_DIR}/music_stream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/output_stage.cpp)
zq49_folder_view(zq_sound_kits platform)
target_link_libraries(zq_sound_kits PRIVATE PkgConfig::OPENMPT)

# The kits themselves are services of the emulated PC.
target_sources(zq_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../../goldplay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../../goldplay_setup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../../gus.cpp)
target_link_libraries(zq_platform PUBLIC zq_sound_kits)
