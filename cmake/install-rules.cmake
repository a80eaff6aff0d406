# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# What `cmake --install` puts on a desktop beside the binary (which app/
# installs to ${CMAKE_INSTALL_BINDIR}), and the Debian package made from it.
#
# Every desktop file carries the same id: the .desktop entry, the AppStream
# metainfo and the icon name must agree for software centres to match them.
set(HOPSUMW_APP_ID io.github.hopsumw.HopSumW)
set(HOPSUMW_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

install(FILES ${HOPSUMW_PACKAGING_DIR}/${HOPSUMW_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${HOPSUMW_PACKAGING_DIR}/${HOPSUMW_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The emblem, drawn once at 32x32 and scaled up from the same drawing for
# HiDPI docks and launchers. Installed under the id, which the .desktop entry
# names as its Icon.
set(HOPSUMW_ICON_32 ${PROJECT_SOURCE_DIR}/ui/icons/hopsumw-32.png
    CACHE FILEPATH "The 32x32 emblem")
set(HOPSUMW_ICON_LARGE ${PROJECT_SOURCE_DIR}/ui/icons/hopsumw-128.png
    CACHE FILEPATH "The emblem at the larger size")
set(HOPSUMW_ICON_LARGE_SIZE 128 CACHE STRING "Edge of the larger emblem, pixels")

foreach(icon IN ITEMS "32;${HOPSUMW_ICON_32}"
                      "${HOPSUMW_ICON_LARGE_SIZE};${HOPSUMW_ICON_LARGE}")
    list(GET icon 0 size)
    list(GET icon 1 file)
    if(EXISTS ${file})
        install(FILES ${file}
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME ${HOPSUMW_APP_ID}.png)
    else()
        message(WARNING "Emblem ${file} is missing: no ${size}x${size} icon is installed")
    endif()
endforeach()

# The manual page and the package's changelog, compressed as Debian wants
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
# The manual page sends readers to the README for where to report problems.
install(FILES ${HOPSUMW_PACKAGING_DIR}/copyright
              ${HOPSUMW_DOC_BUILD_DIR}/gz/changelog.gz
              ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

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

if(PROJECT_IS_TOP_LEVEL)
    include(CPack)
endif()
