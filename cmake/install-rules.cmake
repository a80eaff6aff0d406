# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# What `cmake --install` puts on a desktop beside the binary (which app/
# installs to ${CMAKE_INSTALL_BINDIR}), and the Debian package made from it.
#
# Every desktop file carries the same id: the .desktop entry, the AppStream
# metainfo and the icon name must agree for software centres to match them.
set(HOPSUMW_APP_ID io.github.hopsumw.HopSumW)
# Folders are made rwxr-xr-x whatever the umask of whoever installs or
# packages, so that the .deb does not depend on it.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(HOPSUMW_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

install(FILES ${HOPSUMW_PACKAGING_DIR}/${HOPSUMW_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${HOPSUMW_PACKAGING_DIR}/${HOPSUMW_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The emblem in the desktop's icon theme, under the id, which the .desktop
# entry names as its Icon: the windows' own 32x32, 16-colour picture as the
# small size, and for every larger size the same drawing in vector form, as
# the scalable icon and rendered from it at the usual sizes
# (packaging/icons/make_icons.py makes the committed renderings).
set(HOPSUMW_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/ui/icons/hopsumw-32.png
        DESTINATION ${HOPSUMW_ICON_DIR}/32x32/apps RENAME ${HOPSUMW_APP_ID}.png)
foreach(size IN ITEMS 48 64 128 256)
    install(FILES ${HOPSUMW_PACKAGING_DIR}/icons/hopsumw-${size}.png
            DESTINATION ${HOPSUMW_ICON_DIR}/${size}x${size}/apps RENAME ${HOPSUMW_APP_ID}.png)
endforeach()
install(FILES ${HOPSUMW_PACKAGING_DIR}/icons/hopsumw.svg
        DESTINATION ${HOPSUMW_ICON_DIR}/scalable/apps RENAME ${HOPSUMW_APP_ID}.svg)

# The manual page (with README.md's list of what surprises people,
# cmake/user-docs.cmake) and the package's changelog, compressed as Debian wants
# them: gzip at its best compression, with no file name or time stamp
# inside, so that the same source gives the same bytes. The program's target
# depends on them, so building only `hopsumw` leaves `cmake --install` with
# everything it installs.
find_program(HOPSUMW_GZIP gzip REQUIRED)
set(HOPSUMW_DOC_BUILD_DIR ${PROJECT_BINARY_DIR}/doc)
configure_file(${HOPSUMW_PACKAGING_DIR}/hopsumw.1.in ${HOPSUMW_DOC_BUILD_DIR}/hopsumw.1 @ONLY)
set(HOPSUMW_COMPRESSED_DOCS)
foreach(doc IN ITEMS "${HOPSUMW_DOC_BUILD_DIR}/hopsumw.1;hopsumw.1"
                     "${HOPSUMW_PACKAGING_DIR}/changelog;changelog")
    list(GET doc 0 source)
    list(GET doc 1 name)
    set(staged ${HOPSUMW_DOC_BUILD_DIR}/gz/${name})
    add_custom_command(OUTPUT ${staged}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${staged}
        COMMAND ${HOPSUMW_GZIP} -9nf ${staged}
        DEPENDS ${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
    list(APPEND HOPSUMW_COMPRESSED_DOCS ${staged}.gz)
endforeach()
add_custom_target(hopsumw_docs ALL DEPENDS ${HOPSUMW_COMPRESSED_DOCS})
if(TARGET hopsumw)
    add_dependencies(hopsumw hopsumw_docs)
endif()

install(FILES ${HOPSUMW_DOC_BUILD_DIR}/gz/hopsumw.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# What lintian must not report, each with its reason in the file.
install(FILES ${HOPSUMW_PACKAGING_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME hopsumw)
install(FILES ${HOPSUMW_PACKAGING_DIR}/copyright
              ${HOPSUMW_DOC_BUILD_DIR}/gz/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README for the program's users, not the developers' one, which speaks of
# scripts/ and .ci/, which the package does not hold. The manual page sends
# readers to it for where to report problems.
install(FILES ${HOPSUMW_USER_README}
        DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README.md)

# The Debian package. Its library dependencies are computed by dpkg-shlibdeps
# from the installed binary; what the program loads at run time without
# linking it is listed by hand: the Qt platform plugins (xcb, wayland,
# offscreen) and Liberation Sans, the font both windows are drawn in.
set(HOPSUMW_RUNTIME_PACKAGES "qt6-qpa-plugins, fonts-liberation2")
# The Maintainer field names whoever builds and answers for the package, so
# the builder sets it; the default is a placeholder at a reserved domain.
set(HOPSUMW_PACKAGER "Unnamed packager <packager@example.org>"
    CACHE STRING "Maintainer of the Debian package: \"Name <address>\"")

# Two things Debian's own packaging tools do to a program: the whole
# relocation table is resolved at start and then made read-only (bind now),
# and a stripped binary also loses the .comment section, which only names the
# compiler versions.
if(TARGET hopsumw)
    target_link_options(hopsumw PRIVATE LINKER:-z,now)
    if(CMAKE_OBJCOPY)
        install(CODE "
            if(CMAKE_INSTALL_DO_STRIP)
                execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/hopsumw\"
                    COMMAND_ERROR_IS_FATAL ANY)
            endif()")
    endif()
endif()

set(CPACK_PACKAGE_NAME hopsumw)
set(CPACK_PACKAGE_VENDOR "HOPSUMW developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${HOPSUMW_PACKAGER}")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # hopsumw_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${HOPSUMW_RUNTIME_PACKAGES}")
# XWayland serves every Wayland desktop, so the Wayland platform plugin is
# only suggested: with it Qt runs the window natively, drawing its own frame.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS qt6-wayland)
# The summary line comes from CPACK_PACKAGE_DESCRIPTION_SUMMARY; CPack
# indents these lines as the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A desktop calculator that estimates the bitterness, in IBU, that each
addition of hops gives to a brew, and keeps the running total over the
additions, in U.S. or metric units.")

# Reproducible packages: CPack stamps every member of the .deb with
# SOURCE_DATE_EPOCH when it is set. When the environment of cpack does not set
# it, it is the date of the newest entry of packaging/changelog
# (HOPSUMW_CHANGELOG_EPOCH), so that two builds of one commit give the same bytes.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT
"# The date of packaging/changelog's newest entry, unless cpack's caller set one.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} @HOPSUMW_CHANGELOG_EPOCH@)
endif()
" @ONLY)

if(PROJECT_IS_TOP_LEVEL)
    include(CPack)
endif()
