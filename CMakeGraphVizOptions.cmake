# What `cmake --graphviz=docs/dependencies.dot build/default` draws: our libraries and programs
# with the system libraries they link; tests, fuzz targets and benchmarks left out.
set(GRAPHVIZ_EXTERNAL_LIBS TRUE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "^benchmark::.*;^Qt6::Test$;^test_.*;^layer_probe_.*;^fuzz_.*;^gdf_bench$;^gdf_first_paint$;^show_about$;^show_dialogs$;^leak_probe$;.*_autogen.*")
