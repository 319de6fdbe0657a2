# A desktop program's identity: its window icon compiled in (data/<target>-64.png and
# -256.png, as :/icons/<target>-64.png ...), and its install with its desktop entry, icon
# and AppStream metadata.
include(GNUInstallDirs)

function(gdf_desktop_program target id)
    qt_add_resources(${target} ${target}_icons PREFIX /icons BASE ${CMAKE_SOURCE_DIR}/data
        FILES ${CMAKE_SOURCE_DIR}/data/${target}-64.png ${CMAKE_SOURCE_DIR}/data/${target}-256.png)
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${CMAKE_SOURCE_DIR}/data/${id}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_SOURCE_DIR}/data/${id}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES ${CMAKE_SOURCE_DIR}/data/${id}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endfunction()
