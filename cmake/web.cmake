# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# What the build for the browser (cmake/emscripten.cmake) adds to every
# target, before the targets are made.
#
# C++ exceptions are caught: the arithmetic reports an error by throwing, and
# the handler of the button catches it. Emscripten leaves catching out unless
# both the objects and the link ask for it, and Qt's platform target puts
# -s DISABLE_EXCEPTION_CATCHING=1 among every link's options. The setting
# that emcc reads last wins, so the link names it again after everything
# else, among the link libraries, which come last on the line.
add_compile_options(-fexceptions)
link_libraries(-fexceptions "-sDISABLE_EXCEPTION_CATCHING=0")

# A test executable runs under node (cmake/node-run) as a plain program: it
# starts by itself (Qt makes every program a module that a page starts), and
# its exit status is node's, which emscripten gives only when the runtime
# exits with main().
set(HOPSUMW_WASM_TEST_LINK_OPTIONS "-sMODULARIZE=0" "-sEXIT_RUNTIME=1")
