# The settings rules of the generator, without a window: loading and saving the font and
# the window's placement through the INI file.
add_library(generator_settings STATIC
    ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Settings.h)
target_include_directories(generator_settings PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(generator_settings PUBLIC platform text)
gdf_warnings(generator_settings)
