# Install rules and the Debian packages (CPack).
#
#   cmake --install build [--prefix DIR]        the configurator, its menu entry,
#                                               icon, AppStream data and README
#   cmake --install build --component tools     the station emulator
#   cd build && cpack -G DEB                    zelmar-configurator_<version>_<arch>.deb
#                                               and zelmar-configurator-tools_...deb
#
# The station emulator answers "who" and takes configurations, so it is never
# part of the main package nor of a plain `cmake --install`: it comes only in
# its own package, for test benches.

include(GNUInstallDirs)

set(CONFIGURATOR_APP_ID example.zelmar.configurator)
set(CONFIGURATOR_PACKAGE zelmar-configurator)
set(CONFIGURATOR_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR}/../packaging)

install(TARGETS configurator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT configurator)
if(TARGET configurator-cli)
    install(TARGETS configurator-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT configurator)
endif()
install(FILES ${CONFIGURATOR_PACKAGING_DIR}/${CONFIGURATOR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT configurator)
install(FILES ${CONFIGURATOR_PACKAGING_DIR}/${CONFIGURATOR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT configurator)
# The emblem at the usual sizes, drawn by tools/make-logos.sh.
install(DIRECTORY ${CONFIGURATOR_PACKAGING_DIR}/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT configurator
        FILES_MATCHING PATTERN "${CONFIGURATOR_APP_ID}.png")
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CONFIGURATOR_PACKAGE} COMPONENT configurator)

if(TARGET station-emulator)
    install(TARGETS station-emulator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
            COMPONENT tools EXCLUDE_FROM_ALL)
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/tools/station-emulator/demo/demo-site.json
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CONFIGURATOR_PACKAGE}-tools/examples
            COMPONENT tools EXCLUDE_FROM_ALL)
endif()

set(CPACK_PACKAGE_NAME ${CONFIGURATOR_PACKAGE})
set(CPACK_PACKAGE_VENDOR "Zelmar LLC")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zelmar LLC <support@zelmar.example>" CACHE STRING
    "Maintainer field of the Debian packages")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://zelmar.example")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})

set(CPACK_COMPONENTS_ALL configurator)
if(TARGET station-emulator)
    list(APPEND CPACK_COMPONENTS_ALL tools)
endif()
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from dpkg-shlibdeps; the QML modules the documents import are
# loaded at run time, so no tool sees them: they are named here
# (tools/check-package.sh checks the list against the documents' imports).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_CONFIGURATOR_PACKAGE_NAME ${CONFIGURATOR_PACKAGE})
# libgvc6 comes from dpkg-shlibdeps too; it is named because the diagram's
# layout engines (dot, sfdp) are its plugins, loaded at run time.
set(CPACK_DEBIAN_CONFIGURATOR_PACKAGE_DEPENDS
    "qml-module-qtquick2, qml-module-qtquick-window2, qml-module-qtquick-controls2, qml-module-qtquick-dialogs, qml-module-qtquick-privatewidgets, qml-module-qtquick-controls, qml-module-qtquick-layouts, libgvc6")
# Qt's own Russian texts (the file dialog's); without them those stay English.
set(CPACK_DEBIAN_CONFIGURATOR_PACKAGE_RECOMMENDS "qttranslations5-l10n")
# The first line is the summary; CPack indents the others.
set(CPACK_COMPONENT_CONFIGURATOR_DESCRIPTION
    "Configurator of digital dispatch-communication stations
Builds the project of one site (stations with their network data and key
tables, and the groups they form), checks it, writes each station's
configuration over a serial line or over Ethernet (UDP multicast), asks the
stations on the network to report and compares them with the project,
reboots them or deletes their configuration, and encrypts and uploads
firmware.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME ${CONFIGURATOR_PACKAGE}-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
    "Station emulator for trying the Zelmar configurator without stations
station-emulator stands in for the stations of a project file: it answers
the 'who' request, takes configurations over UDP multicast and over a
serial line, and takes firmware uploads. Run it only on a test network, on
loopback or inside a network namespace. It is kept out of the configurator's
package so that it is never on a site laptop's PATH by accident.")

include(CPack)
