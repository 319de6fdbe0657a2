# The converter's About box and version-string reader. The executable gets the version
# resource with gdf_embed_version_resource(<target> ${CMAKE_CURRENT_SOURCE_DIR}/version.table).
add_library(converter_about STATIC
    about.cpp
    about.h
    GetVersionInfo.cpp
    GetVersionInfo.h)
set_target_properties(converter_about PROPERTIES AUTOMOC ON)
target_include_directories(converter_about PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(converter_about PUBLIC platform Qt6::Widgets)
gdf_warnings(converter_about)
