# The Debian package. The target deb (the package preset builds it) runs dpkg-buildpackage
# with debhelper on a copy of the source tree and leaves the package in dist/; dh_shlibdeps
# gives it the dependencies its binaries link against. GDF_PACKAGE_TESTS adds the checks of
# the built package (tests/package).
set(GDF_DIST_DIR ${CMAKE_SOURCE_DIR}/dist)
find_program(GDF_DPKG_BUILDPACKAGE dpkg-buildpackage)
if(GDF_DPKG_BUILDPACKAGE)
    add_custom_target(deb
        COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/build-deb.sh ${CMAKE_SOURCE_DIR}
                ${CMAKE_BINARY_DIR}/deb ${GDF_DIST_DIR} ${PROJECT_VERSION}
        COMMENT "Building the Debian package into dist/"
        USES_TERMINAL
        VERBATIM)
endif()

option(GDF_PACKAGE_TESTS "Check the package in dist/: lintian, and an install into Debian 12" OFF)
if(GDF_PACKAGE_TESTS)
    enable_testing()
    add_subdirectory(${CMAKE_SOURCE_DIR}/tests/package ${CMAKE_BINARY_DIR}/tests/package)
endif()
