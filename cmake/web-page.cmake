# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Makes the page's folder (cmake -P, from cmake/web-release.cmake's rule):
#   cmake -DOUT=<folder> -DPROGRAM_DIR=<folder of hopsumw.js> -DSOURCE=<tree>
#         -DFONT=<LiberationSans-Bold.ttf> -DFONT_COPYRIGHT=<its copyright file>
#         -DLICENSES=<the sysroot's licenses folder> -DGZIP=<gzip>
#         [-DBROTLI=<brotli>] -P cmake/web-page.cmake
#
# The folder is made anew each time: the page's files, sw.js with the list
# of them and a name from their contents, the licences, and beside each large
# text or wasm file its .gz (and .br, with brotli) for servers that send
# compressed copies as they are.
cmake_policy(VERSION 3.25)
foreach(var OUT PROGRAM_DIR SOURCE FONT FONT_COPYRIGHT LICENSES GZIP)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "web-page.cmake: ${var} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")

# What the page fetches, as the service worker lists it; "./" is the page
# itself as the browser asks for it.
set(page_files
    "${SOURCE}/packaging/web/index.html"
    "${SOURCE}/packaging/web/page.css"
    "${SOURCE}/packaging/web/page.js"
    "${SOURCE}/packaging/web/manifest.json"
    "${PROGRAM_DIR}/qtloader.js"
    "${PROGRAM_DIR}/hopsumw.js"
    "${PROGRAM_DIR}/hopsumw.wasm"
    "${FONT}"
    "${SOURCE}/packaging/icons/hopsumw.svg"
    "${SOURCE}/packaging/icons/hopsumw-128.png"
    "${SOURCE}/packaging/icons/hopsumw-256.png"
    "${SOURCE}/ui/icons/hopsumw-32.png")
set(names "")
set(digests "")
foreach(file IN LISTS page_files)
    get_filename_component(name "${file}" NAME)
    file(COPY_FILE "${file}" "${OUT}/${name}")
    file(SHA256 "${OUT}/${name}" digest)
    string(APPEND digests "${name} ${digest}\n")
    list(APPEND names "${name}")
endforeach()

string(SHA256 digest "${digests}")
string(SUBSTRING "${digest}" 0 16 HOPSUMW_PAGE_DIGEST)
set(HOPSUMW_PAGE_FILES "  \"./\"")
foreach(name IN LISTS names)
    string(APPEND HOPSUMW_PAGE_FILES ",\n  \"${name}\"")
endforeach()
configure_file("${SOURCE}/packaging/web/sw.js.in" "${OUT}/sw.js" @ONLY)
list(APPEND names sw.js)

# The licences, as the Windows zip carries them, and the font's, each named
# .txt, so that a browser shows it as text rather than offering to save it.
function(hopsumw_web_text from to)
    if(NOT to MATCHES "\\.txt$")
        string(APPEND to ".txt")
    endif()
    file(COPY_FILE "${from}" "${to}")
endfunction()
hopsumw_web_text("${SOURCE}/LICENSE" "${OUT}/LICENSE")
file(GLOB_RECURSE licences RELATIVE "${LICENSES}" "${LICENSES}/*")
if(NOT licences)
    message(FATAL_ERROR "web-page.cmake: no licence texts in ${LICENSES}")
endif()
foreach(licence IN LISTS licences)
    get_filename_component(sub "${OUT}/licenses/${licence}" DIRECTORY)
    file(MAKE_DIRECTORY "${sub}")
    hopsumw_web_text("${LICENSES}/${licence}" "${OUT}/licenses/${licence}")
endforeach()
hopsumw_web_text("${FONT_COPYRIGHT}" "${OUT}/licenses/LiberationSans-debian-copyright")

# Compressed copies of the files that gain by it: gzip's best, without the
# file's name and time (the same bytes from the same build), and brotli's.
foreach(name IN LISTS names)
    if(NOT name MATCHES "\\.(html|css|js|json|wasm|ttf|svg)$")
        continue()
    endif()
    file(SIZE "${OUT}/${name}" size)
    if(size LESS 1024)
        continue()
    endif()
    execute_process(COMMAND "${GZIP}" -9nk "${OUT}/${name}" COMMAND_ERROR_IS_FATAL ANY)
    if(BROTLI)
        execute_process(COMMAND "${BROTLI}" -q 11 -k "${OUT}/${name}" COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()

# Files a server reads, none to run (emcc makes the wasm executable), and
# folders it may enter, whatever the umask.
file(GLOB_RECURSE web_files "${OUT}/*")
file(CHMOD ${web_files} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(CHMOD "${OUT}" "${OUT}/licenses" "${OUT}/licenses/Qt" DIRECTORY_PERMISSIONS
     OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
