# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# The page: the build of cmake/emscripten.cmake makes the folder web/ in the
# build folder (target hopsumw_web, part of every build), which any static
# web server serves as it is (scripts/serve-web does on localhost):
#   index.html, page.css, page.js   the page, which starts the calculator
#   qtloader.js                     Qt's loader of hopsumw.js and hopsumw.wasm
#   hopsumw.js, hopsumw.wasm        the program
#   LiberationSans-Bold.ttf         the font both windows are drawn in
#   hopsumw.svg, hopsumw-*.png      the emblem, as the page's icon
#   manifest.json, sw.js            the web-app manifest and the service
#                                   worker that keeps the page for offline use
#   *.gz, *.br                      compressed copies of the large files
#   LICENSE.txt, licenses/          the program's licence; Qt's, GMP's, MPFR's
#                                   and the font's, with SOURCES.txt, all named
#                                   .txt for browsers to show
# `cpack` in that build gives hopsumw-<version>-web.zip of the same folder.
find_program(HOPSUMW_GZIP gzip REQUIRED)
find_program(HOPSUMW_BROTLI brotli)
find_file(HOPSUMW_WEB_FONT LiberationSans-Bold.ttf
          PATHS /usr/share/fonts/truetype/liberation2 NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
find_file(HOPSUMW_WEB_FONT_COPYRIGHT copyright
          PATHS /usr/share/doc/fonts-liberation2 NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
if(NOT EXISTS "${HOPSUMW_WASM_SYSROOT}/licenses/SOURCES")
    message(FATAL_ERROR "The wasm sysroot ${HOPSUMW_WASM_SYSROOT} has no licenses/SOURCES")
endif()

set(HOPSUMW_WEB_DIR "${PROJECT_BINARY_DIR}/web")
file(GLOB hopsumw_web_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/packaging/web/*")
add_custom_command(OUTPUT "${HOPSUMW_WEB_DIR}/sw.js"
    COMMAND "${CMAKE_COMMAND}" -DOUT=${HOPSUMW_WEB_DIR} -DPROGRAM_DIR=$<TARGET_FILE_DIR:hopsumw>
            -DSOURCE=${PROJECT_SOURCE_DIR} -DFONT=${HOPSUMW_WEB_FONT}
            -DFONT_COPYRIGHT=${HOPSUMW_WEB_FONT_COPYRIGHT}
            -DLICENSES=${HOPSUMW_WASM_SYSROOT}/licenses
            -DGZIP=${HOPSUMW_GZIP} -DBROTLI=$<$<BOOL:${HOPSUMW_BROTLI}>:${HOPSUMW_BROTLI}>
            -P "${PROJECT_SOURCE_DIR}/cmake/web-page.cmake"
    DEPENDS hopsumw ${hopsumw_web_sources} "${PROJECT_SOURCE_DIR}/cmake/web-page.cmake"
            "${HOPSUMW_WEB_FONT}" "${HOPSUMW_WASM_SYSROOT}/licenses/SOURCES"
    COMMENT "Making the page's folder web/"
    VERBATIM)
add_custom_target(hopsumw_web ALL DEPENDS "${HOPSUMW_WEB_DIR}/sw.js")

install(DIRECTORY "${HOPSUMW_WEB_DIR}/" DESTINATION .)

set(CPACK_PACKAGE_NAME hopsumw)
set(CPACK_PACKAGE_VENDOR "HOPSUMW developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME "hopsumw-${PROJECT_VERSION}-web")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
if(PROJECT_IS_TOP_LEVEL)
    include(CPack)
endif()
