# Each program folder's library sees only the folders that cmake/folder-arrows.txt lets it use:
# a view of symbolic links under build/include-views/FOLDER takes the source root's place on its
# include path, so an include of a folder it may not use does not compile.
set(zq49_views "${CMAKE_BINARY_DIR}/include-views")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${CMAKE_SOURCE_DIR}/cmake/folder-arrows.txt")
file(STRINGS "${CMAKE_SOURCE_DIR}/cmake/folder-arrows.txt" zq49_arrow_lines REGEX "^[a-z]+:")
file(REMOVE_RECURSE "${zq49_views}")
foreach(line IN LISTS zq49_arrow_lines)
    string(REGEX MATCH "^([a-z]+):(.*)$" _ "${line}")
    set(folder "${CMAKE_MATCH_1}")
    separate_arguments(allowed UNIX_COMMAND "${CMAKE_MATCH_2}")
    foreach(entry IN LISTS folder allowed)
        get_filename_component(parent "${zq49_views}/${folder}/${entry}" DIRECTORY)
        file(MAKE_DIRECTORY "${parent}")
        file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${entry}" "${zq49_views}/${folder}/${entry}" SYMBOLIC)
    endforeach()
endforeach()

function(zq49_folder_view target folder)
    if(NOT IS_DIRECTORY "${zq49_views}/${folder}")
        message(FATAL_ERROR "cmake/folder-arrows.txt has no line for ${folder}")
    endif()
    target_include_directories(${target} PUBLIC "${zq49_views}/${folder}")
endfunction()
