# gdf_library_headers(<target>)
#
# Headers are included by their path from the top of the tree ("text/TFont.h",
# "converter/app/ConverterWindow.h"), so that no two headers of different libraries can be mistaken for
# each other. The top of the tree itself is on no include path: each library gets an include
# root of its own in the build tree that holds only its folder (a link to it), and that root
# reaches a target only by linking the library. A target thus can include only the headers of
# the libraries it links, and a core that includes a form's header fails to build.
function(gdf_library_headers target)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${folder})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
