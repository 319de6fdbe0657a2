# Both tests read their own executable, which carries the converter's version resource.
set(converter_version_table ${CMAKE_SOURCE_DIR}/converter/version.table)
gdf_add_test(test_getversioninfo SOURCES test_getversioninfo.cpp LIBS converter_about)
gdf_embed_version_resource(test_getversioninfo ${converter_version_table})
gdf_add_test(test_about SOURCES test_about.cpp LIBS converter_about)
gdf_embed_version_resource(test_about ${converter_version_table})

# Not a test: shows the box over a stand-in main window, for looking at it
# (scripts/screenshot-about).
add_executable(show_about show_about.cpp)
target_link_libraries(show_about PRIVATE converter_about)
gdf_warnings(show_about)
gdf_embed_version_resource(show_about ${converter_version_table})
