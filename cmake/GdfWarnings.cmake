# Our own targets build with every warning as an error; third-party headers are
# included as system headers so they do not count.
function(gdf_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wmissing-declarations -Werror)
endfunction()
