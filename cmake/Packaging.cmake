# Install rules and the Debian packages (CPack).
#
#   cmake --install build [--prefix DIR]        the configurator, its menu entry,
#                                               icon, AppStream data, MIME type,
#                                               manual pages, bash completion,
#                                               README, copyright and changelog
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
set(CONFIGURATOR_DOC_FILES ${CMAKE_BINARY_DIR}/packaging-doc)

# The package's version: the project's, with the Debian revision of the top
# entry of packaging/changelog, which must be of the project's version.
file(STRINGS ${CONFIGURATOR_PACKAGING_DIR}/changelog CONFIGURATOR_CHANGELOG_TOP LIMIT_COUNT 1)
string(REGEX MATCH "\\(([^)-]+)-([^)]+)\\)" _ "${CONFIGURATOR_CHANGELOG_TOP}")
set(CONFIGURATOR_DEBIAN_REVISION ${CMAKE_MATCH_2})
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(WARNING "packaging/changelog's top entry is for ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}: "
                    "add an entry before packaging")
endif()
# Its date, for every date the build writes into the packages (help2man's).
file(STRINGS ${CONFIGURATOR_PACKAGING_DIR}/changelog CONFIGURATOR_CHANGELOG_TRAILER REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^.*>  " "" CONFIGURATOR_CHANGELOG_DATE "${CONFIGURATOR_CHANGELOG_TRAILER}")
execute_process(COMMAND date -u -d "${CONFIGURATOR_CHANGELOG_DATE}" +%s
                OUTPUT_VARIABLE CONFIGURATOR_CHANGELOG_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)

# Files made at build time for the packages: the changelog compressed as
# Debian wants it (gzip -9n, no name nor time inside) and the manual pages,
# from the programs' --help through help2man.
find_program(GZIP_PROGRAM gzip REQUIRED)
find_program(HELP2MAN_PROGRAM help2man)
add_custom_command(OUTPUT ${CONFIGURATOR_DOC_FILES}/changelog.Debian.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CONFIGURATOR_DOC_FILES}
    COMMAND ${GZIP_PROGRAM} -9nc ${CONFIGURATOR_PACKAGING_DIR}/changelog > ${CONFIGURATOR_DOC_FILES}/changelog.Debian.gz
    DEPENDS ${CONFIGURATOR_PACKAGING_DIR}/changelog
    VERBATIM)
set(CONFIGURATOR_BUILT_DOCS ${CONFIGURATOR_DOC_FILES}/changelog.Debian.gz)

# man_page(<target> <summary> [<generated include>]): man/<target>.1.gz.
set(CONFIGURATOR_MAN_PAGES)
function(configurator_man_page target summary)
    set(page ${CONFIGURATOR_DOC_FILES}/man/${target}.1)
    set(include ${CONFIGURATOR_PACKAGING_DIR}/man/${target}.h2m)
    set(includes --include=${include})
    set(depends ${target} ${include})
    if(ARGN)
        list(APPEND includes --include=${ARGN})
        list(APPEND depends ${ARGN})
    endif()
    # English whatever the builder's locale; no settings of the builder's;
    # the changelog's date, so that a rebuild gives the same page.
    add_custom_command(OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CONFIGURATOR_DOC_FILES}/man
        COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=
                XDG_CONFIG_HOME=${CONFIGURATOR_DOC_FILES}/man/settings
                SOURCE_DATE_EPOCH=${CONFIGURATOR_CHANGELOG_EPOCH}
                ${HELP2MAN_PROGRAM} --no-info --section=1 --name=${summary} ${includes}
                --output=${page} $<TARGET_FILE:${target}>
        COMMAND ${GZIP_PROGRAM} -9nf ${page}
        DEPENDS ${depends}
        VERBATIM)
    set(CONFIGURATOR_MAN_PAGES ${CONFIGURATOR_MAN_PAGES} ${page}.gz PARENT_SCOPE)
endfunction()

# Stripped as dh_strip strips: the compiler's .comment and .note go as well.
function(configurator_strip_installed program)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
    endif()" ${ARGN})
endfunction()

install(TARGETS configurator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT configurator)
configurator_strip_installed(configurator COMPONENT configurator)
if(TARGET configurator-cli)
    install(TARGETS configurator-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT configurator)
    configurator_strip_installed(configurator-cli COMPONENT configurator)
    install(FILES ${CONFIGURATOR_PACKAGING_DIR}/bash-completion/configurator-cli
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT configurator)
endif()
install(FILES ${CONFIGURATOR_PACKAGING_DIR}/${CONFIGURATOR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT configurator)
install(FILES ${CONFIGURATOR_PACKAGING_DIR}/${CONFIGURATOR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT configurator)
# The project files' MIME type; shared-mime-info's trigger adds it to the
# desktop's database when the package is installed.
install(FILES ${CONFIGURATOR_PACKAGING_DIR}/${CONFIGURATOR_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${CONFIGURATOR_APP_ID}.xml
        COMPONENT configurator)
# The emblem at the usual sizes, drawn by tools/make-logos.sh.
install(DIRECTORY ${CONFIGURATOR_PACKAGING_DIR}/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT configurator
        FILES_MATCHING PATTERN "${CONFIGURATOR_APP_ID}.png")
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/README.md ${CONFIGURATOR_PACKAGING_DIR}/copyright
              ${CONFIGURATOR_DOC_FILES}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CONFIGURATOR_PACKAGE} COMPONENT configurator)
# What lintian is told to let be, and why (see the files).
install(FILES ${CONFIGURATOR_PACKAGING_DIR}/lintian-overrides/${CONFIGURATOR_PACKAGE}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT configurator)

if(TARGET station-emulator)
    install(TARGETS station-emulator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
            COMPONENT tools EXCLUDE_FROM_ALL)
    configurator_strip_installed(station-emulator COMPONENT tools EXCLUDE_FROM_ALL)
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/tools/station-emulator/demo/demo-site.json
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CONFIGURATOR_PACKAGE}-tools/examples
            COMPONENT tools EXCLUDE_FROM_ALL)
    install(FILES ${CONFIGURATOR_PACKAGING_DIR}/copyright ${CONFIGURATOR_DOC_FILES}/changelog.Debian.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CONFIGURATOR_PACKAGE}-tools
            COMPONENT tools EXCLUDE_FROM_ALL)
    install(FILES ${CONFIGURATOR_PACKAGING_DIR}/lintian-overrides/${CONFIGURATOR_PACKAGE}-tools
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT tools EXCLUDE_FROM_ALL)
endif()

# The manual pages, where help2man is installed (./run.sh package installs
# it); not from the sanitizer build's programs, of which no package is made.
if(HELP2MAN_PROGRAM AND NOT CONFIGURATOR_SANITIZE)
    configurator_man_page(configurator "configurator of digital dispatch-communication stations")
    if(TARGET configurator-cli)
        set(cli_commands ${CONFIGURATOR_DOC_FILES}/man/configurator-cli-commands.h2m)
        add_custom_command(OUTPUT ${cli_commands}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CONFIGURATOR_DOC_FILES}/man
            COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=
                    ${CMAKE_CURRENT_SOURCE_DIR}/tools/man-cli-commands.sh $<TARGET_FILE:configurator-cli> ${cli_commands}
            DEPENDS configurator-cli ${CMAKE_CURRENT_SOURCE_DIR}/tools/man-cli-commands.sh
            VERBATIM)
        configurator_man_page(configurator-cli "the configurator's work without its window" ${cli_commands})
        install(FILES ${CONFIGURATOR_DOC_FILES}/man/configurator-cli.1.gz
                DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT configurator)
    endif()
    install(FILES ${CONFIGURATOR_DOC_FILES}/man/configurator.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT configurator)
    if(TARGET station-emulator)
        configurator_man_page(station-emulator "stand-in for the digital stations of a project, for test benches")
        install(FILES ${CONFIGURATOR_DOC_FILES}/man/station-emulator.1.gz
                DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools EXCLUDE_FROM_ALL)
    endif()
elseif(NOT HELP2MAN_PROGRAM)
    message(STATUS "help2man not found: no manual pages (Debian package help2man; ./run.sh package installs it)")
endif()
add_custom_target(package_documents ALL DEPENDS ${CONFIGURATOR_BUILT_DOCS} ${CONFIGURATOR_MAN_PAGES})

set(CPACK_PACKAGE_NAME ${CONFIGURATOR_PACKAGE})
set(CPACK_PACKAGE_VENDOR "Zelmar LLC")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CONFIGURATOR_DEBIAN_REVISION})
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
# libgvc6, whose plugins are the diagram's layout engines (dot, sfdp), comes
# from dpkg-shlibdeps: the program links it.
set(CPACK_DEBIAN_CONFIGURATOR_PACKAGE_DEPENDS
    "qml-module-qtquick2, qml-module-qtquick-window2, qml-module-qtquick-controls2, qml-module-qtquick-dialogs, qml-module-qtquick-privatewidgets, qml-module-qtquick-controls, qml-module-qtquick-layouts")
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
