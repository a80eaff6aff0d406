# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# What the build for the browser (cmake/emscripten.cmake) adds to every
# target, before the targets are made.
#
# C++ exceptions are caught: the arithmetic reports an error by throwing, and
# the handler of the button catches it. Compiled without -fexceptions,
# emscripten makes every throw an abort (a gravity of 1265 would end the
# page). Qt's platform target also puts -s DISABLE_EXCEPTION_CATCHING=1 among
# every link's options, which leaves catching out of a plain program; with
# the embind library that Qt links, emscripten 3.1.6 catches all the same,
# but the link names the setting again, =0, after everything else (among the
# link libraries, which come last on the line, where emcc's last word wins),
# so that catching does not hang on that.
add_compile_options(-fexceptions)
link_libraries(-fexceptions "-sDISABLE_EXCEPTION_CATCHING=0")

# A test executable runs under node (cmake/node-run) as a plain program: it
# starts by itself (Qt makes every program a module that a page starts), and
# its exit status is node's, which emscripten gives only when the runtime
# exits with main().
set(HOPSUMW_WASM_TEST_LINK_OPTIONS "-sMODULARIZE=0" "-sEXIT_RUNTIME=1")
