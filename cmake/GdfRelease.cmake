# gdf_release_version(<target>): GDF_RELEASE_NAME and GDF_RELEASE_VERSION (the project's version)
# as string literals in the target's sources, for --version.
function(gdf_release_version target)
    target_compile_definitions(${target} PRIVATE GDF_RELEASE_NAME="${GDF_RELEASE_NAME}"
                                                 GDF_RELEASE_VERSION="${PROJECT_VERSION}")
endfunction()
