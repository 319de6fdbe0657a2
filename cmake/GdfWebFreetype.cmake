# FreeType for WebAssembly, from Debian's own source package (scripts/fetch-debian-source, which
# apt checks against the archive's signature), built with Emscripten's CMake toolchain. zlib
# comes from FreeType's own copy (gzip-compressed PCF and WOFF); PNG, brotli, bzip2 and
# HarfBuzz are left out. Gives Freetype::Freetype, as find_package(Freetype) does natively.
include(ExternalProject)

set(GDF_FREETYPE_PREFIX ${CMAKE_BINARY_DIR}/freetype)
set(GDF_FREETYPE_LIBRARY ${GDF_FREETYPE_PREFIX}/install/lib/libfreetype.a)
ExternalProject_Add(freetype_wasm
    PREFIX ${GDF_FREETYPE_PREFIX}
    DOWNLOAD_COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/fetch-debian-source freetype
        ${GDF_FREETYPE_PREFIX}/debian
    SOURCE_DIR ${GDF_FREETYPE_PREFIX}/debian/source
    CMAKE_ARGS
        -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
        -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX=${GDF_FREETYPE_PREFIX}/install
        -DCMAKE_INSTALL_LIBDIR=lib
        -DFT_DISABLE_ZLIB=TRUE
        -DFT_DISABLE_BZIP2=TRUE
        -DFT_DISABLE_PNG=TRUE
        -DFT_DISABLE_HARFBUZZ=TRUE
        -DFT_DISABLE_BROTLI=TRUE
    BUILD_BYPRODUCTS ${GDF_FREETYPE_LIBRARY})

file(MAKE_DIRECTORY ${GDF_FREETYPE_PREFIX}/install/include/freetype2)
add_library(Freetype::Freetype STATIC IMPORTED GLOBAL)
set_target_properties(Freetype::Freetype PROPERTIES
    IMPORTED_LOCATION ${GDF_FREETYPE_LIBRARY}
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${GDF_FREETYPE_PREFIX}/install/include/freetype2
    INTERFACE_INCLUDE_DIRECTORIES ${GDF_FREETYPE_PREFIX}/install/include/freetype2)
add_dependencies(Freetype::Freetype freetype_wasm)
