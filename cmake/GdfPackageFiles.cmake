# What an install carries beside the programs: the manual pages (gdfont's made at build time
# from the help texts the built gdfont prints, so that page and help cannot drift apart, and
# its environment and examples from data/gdfont-sections.1), the
# bash completion of gdfont, the MIME type of GD font files and their thumbnailer. Included
# once the programs' targets exist.
include(GNUInstallDirs)

set(GDF_GDFONT_MANPAGE ${CMAKE_BINARY_DIR}/man/gdfont.1)
add_custom_command(OUTPUT ${GDF_GDFONT_MANPAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/gdfont-manpage.sh $<TARGET_FILE:gdfont_cli>
            ${PROJECT_VERSION} ${CMAKE_SOURCE_DIR}/data/gdfont-sections.1 ${GDF_GDFONT_MANPAGE}
            ${CMAKE_CROSSCOMPILING_EMULATOR}
    DEPENDS gdfont_cli ${CMAKE_SOURCE_DIR}/cmake/gdfont-manpage.sh
            ${CMAKE_SOURCE_DIR}/cmake/gdfont-manpage.awk ${CMAKE_SOURCE_DIR}/data/gdfont-sections.1
    COMMENT "Writing the manual page of gdfont from its help texts"
    VERBATIM)
add_custom_target(gdfont_manpage ALL DEPENDS ${GDF_GDFONT_MANPAGE})

install(FILES ${GDF_GDFONT_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(GDF_BUILD_GUI)
    install(FILES ${CMAKE_SOURCE_DIR}/data/tavrel.1 ${CMAKE_SOURCE_DIR}/data/ondrix.1
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/data/gdfont.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME gdfont)
install(FILES ${CMAKE_SOURCE_DIR}/data/gdfont-tools.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_SOURCE_DIR}/data/gdfont.thumbnailer
        DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
