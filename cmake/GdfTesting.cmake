# Tests run against their own font set so that results do not depend on the
# fonts of the machine: a folder of links to the Debian packages' files, with a
# fonts.conf that lists only that folder and a few of fontconfig's own rules.
set(GDF_TEST_FONT_DIR ${CMAKE_BINARY_DIR}/testfonts)
include(GdfTestTools)

file(MAKE_DIRECTORY ${GDF_TEST_FONT_DIR}/fonts ${GDF_TEST_FONT_DIR}/cache)
foreach(font ${GDF_TEST_FONTS})
    if(NOT EXISTS ${font})
        message(FATAL_ERROR "Test font ${font} is missing: scripts/install-deps --tests installs its package")
    endif()
    get_filename_component(name ${font} NAME)
    file(CREATE_LINK ${font} ${GDF_TEST_FONT_DIR}/fonts/${name} SYMBOLIC)
endforeach()
file(GLOB GDF_TEST_FIXTURE_FONTS ${CMAKE_SOURCE_DIR}/tests/fonts/*.ttf)
foreach(font ${GDF_TEST_FIXTURE_FONTS})
    get_filename_component(name ${font} NAME)
    file(CREATE_LINK ${font} ${GDF_TEST_FONT_DIR}/fonts/${name} SYMBOLIC)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/tests/fonts.conf.in ${GDF_TEST_FONT_DIR}/fonts.conf @ONLY)

set(GDF_TEST_ENVIRONMENT
    FONTCONFIG_FILE=${GDF_TEST_FONT_DIR}/fonts.conf
    # The face names the programs keep between runs go to the build tree, not the user's cache.
    XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache
    QT_QPA_PLATFORM=offscreen
    LC_ALL=C.UTF-8
    # Each allocation's stack unwound through the system libraries too, so that the leak
    # suppressions can name their functions; 12 frames reach every one of them and keep the
    # unwinding quick enough for the tests that time a window.
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0:malloc_context_size=12
    LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1)

find_package(GTest REQUIRED)

# What every test program shares, whichever framework it is written in: the paths of the
# sources and of the font set, the warnings, and one CTest test that runs it in the test
# environment (through CMAKE_CROSSCOMPILING_EMULATOR where the build is for another machine).
function(gdf_test_program name)
    target_compile_definitions(${name} PRIVATE
        GDF_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        GDF_TEST_FONT_DIR="${GDF_TEST_FONT_DIR}/fonts")
    gdf_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${GDF_TEST_ENVIRONMENT};${ARGN}"
        TIMEOUT 300)
endfunction()

# gdf_add_test(<name> SOURCES <files...> LIBS <targets...> [ENVIRONMENT <VAR=value...>]):
# a QtTest program, for what needs Qt (GDF_BUILD_GUI).
function(gdf_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/QtTestFailure.cpp)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    gdf_test_program(${name} ${ARG_ENVIRONMENT})
endfunction()

# gdf_add_gtest(<name> SOURCES <files...> LIBS <targets...> [ENVIRONMENT <VAR=value...>]):
# a GoogleTest program, for the libraries without Qt; it builds with GDF_BUILD_GUI OFF too.
function(gdf_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/GTestFailure.cpp)
    target_link_libraries(${name} PRIVATE GTest::gtest_main ${ARG_LIBS})
    gdf_test_program(${name} ${ARG_ENVIRONMENT})
endfunction()

# gdf_add_scaled_test(<name> SOURCES <files...> LIBS <targets...>): one program run as three
# tests, on a screen scaled to 125 % (<name>), 150 % (<name>_150) and 200 % (<name>_200).
function(gdf_add_scaled_test name)
    gdf_add_test(${name} ${ARGN} ENVIRONMENT QT_SCALE_FACTOR=1.25)
    foreach(percent 150 200)
        math(EXPR whole "${percent} / 100")
        math(EXPR hundredths "${percent} % 100")
        add_test(NAME ${name}_${percent} COMMAND ${name})
        set_tests_properties(${name}_${percent} PROPERTIES
            ENVIRONMENT "${GDF_TEST_ENVIRONMENT};QT_SCALE_FACTOR=${whole}.${hundredths}"
            TIMEOUT 300)
    endforeach()
endfunction()
