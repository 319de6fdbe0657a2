# What the tests need beyond what the programs need, all of it from scripts/install-deps
# --tests: the tests' own font set (GDF_TEST_FONTS), GoogleTest, nlohmann-json and Python.
#
# gdf_missing_test_tools(<variable>) sets the variable to the list of what is missing, empty
# where everything is installed.
set(GDF_TEST_FONTS
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
    /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
    /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf
    /usr/share/fonts/truetype/liberation/LiberationSans-Italic.ttf
    /usr/share/fonts/truetype/liberation/LiberationSans-BoldItalic.ttf
    /usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf
    /usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf
    /usr/share/fonts/truetype/liberation/LiberationSerif-Italic.ttf
    /usr/share/fonts/truetype/liberation/LiberationSerif-BoldItalic.ttf
    /usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf
    /usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf
    /usr/share/fonts/truetype/liberation/LiberationMono-Italic.ttf
    /usr/share/fonts/truetype/liberation/LiberationMono-BoldItalic.ttf
    # Weights and widths with families of their own (fonts-dejavu-extra, fonts-cantarell)
    /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-ExtraLight.ttf
    /usr/share/fonts/opentype/cantarell/Cantarell-Thin.otf
    /usr/share/fonts/opentype/cantarell/Cantarell-Light.otf
    /usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf
    /usr/share/fonts/opentype/cantarell/Cantarell-Bold.otf
    /usr/share/fonts/opentype/cantarell/Cantarell-ExtraBold.otf
    # Bitmap faces: PCF (xfonts-base) and OpenType bitmap strikes (fonts-terminus-otb)
    /usr/share/fonts/X11/misc/6x13.pcf.gz
    /usr/share/fonts/X11/misc/6x13B.pcf.gz
    /usr/share/fonts/X11/misc/9x15.pcf.gz
    /usr/share/fonts/opentype/terminus/terminus-normal.otb
    /usr/share/fonts/opentype/terminus/terminus-bold.otb
    # A symbol character map, (3,0), and no Unicode one (fonts-wine)
    /usr/share/wine/fonts/wingding.ttf
    # Type 1 in its binary form, PFB (fonts-urw-base35)
    /usr/share/fonts/X11/Type1/C059-Roman.pfb)

function(gdf_missing_test_tools variable)
    set(missing)
    set(fonts 0)
    foreach(font ${GDF_TEST_FONTS})
        if(NOT EXISTS ${font})
            math(EXPR fonts "${fonts} + 1")
        endif()
    endforeach()
    if(fonts GREATER 0)
        list(APPEND missing "${fonts} fonts of the tests' font set")
    endif()
    find_package(GTest QUIET)
    if(NOT GTest_FOUND)
        list(APPEND missing GoogleTest)
    endif()
    find_package(nlohmann_json 3 QUIET)
    if(NOT nlohmann_json_FOUND)
        list(APPEND missing nlohmann-json)
    endif()
    find_package(Python3 QUIET COMPONENTS Interpreter)
    if(NOT Python3_Interpreter_FOUND)
        list(APPEND missing python3)
    endif()
    set(${variable} ${missing} PARENT_SCOPE)
endfunction()
