# The decompression kit over the codec library. Kept in a file of its own so that the fuzz tree,
# which builds no other part of platform/, can include it.
add_library(zq_explode_kit STATIC "${CMAKE_CURRENT_LIST_DIR}/explode.cpp")
target_link_libraries(zq_explode_kit PUBLIC zq_dcl)
zq49_folder_view(zq_explode_kit platform)
