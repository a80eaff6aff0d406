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

# The Debian package. Its library dependencies are computed by dpkg-shlibdeps
# from the installed binary; what the program loads at run time without
# linking it is listed by hand: the Qt platform plugins (xcb, wayland,
# offscreen) and Liberation Sans, the font both windows are drawn in.
set(HOPSUMW_RUNTIME_PACKAGES "qt6-qpa-plugins, fonts-liberation2")
set(HOPSUMW_PACKAGE_CONTACT "HOPSUMW developers <hopsumw@users.noreply.github.com>"
    CACHE STRING "Maintainer of the Debian package")

set(CPACK_PACKAGE_NAME hopsumw)
set(CPACK_PACKAGE_VENDOR "HOPSUMW developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${HOPSUMW_PACKAGE_CONTACT}")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # hopsumw_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${HOPSUMW_RUNTIME_PACKAGES}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://hopsumw.github.io/")
# The summary line comes from CPACK_PACKAGE_DESCRIPTION_SUMMARY; CPack
# indents these lines as the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A desktop calculator that estimates the bitterness, in IBU, that each
addition of hops gives to a brew, and keeps the running total over the
additions, in U.S. or metric units.")

if(PROJECT_IS_TOP_LEVEL)
    include(CPack)
endif()
