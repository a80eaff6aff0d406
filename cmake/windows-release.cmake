# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# The Windows release: `cpack -G ZIP` in a build made with
# cmake/mingw-w64.cmake gives hopsumw-<version>-windows-x86_64.zip, one folder
# a brewer unpacks anywhere and starts hopsumw.exe from:
#   hopsumw.exe                  the program (app/ installs it at the top)
#   Qt6Core/Gui/Widgets.dll      Qt, with its platform plugin and the style
#   platforms/qwindows.dll       of the desktop in the folders Qt looks for
#   styles/qwindowsvistastyle.dll  beside the program
#   libgmp-10.dll, libmpfr-6.dll exp and ln
#   libstdc++, libgcc, libwinpthread  the MinGW runtime
#   README.txt                   the users' README as plain text
#   LICENSE.txt                  the program's licence
#   licenses/                    Qt's, GMP's and MPFR's licence texts, and
#                                SOURCES.txt, the Debian source packages the
#                                libraries were built from
# Every text file has a .txt name and CRLF line ends.
# Qt, GMP and MPFR are under the LGPL; their sources are Debian's packages of
# the versions SOURCES names.

set(HOPSUMW_RUNTIME_DLLS)
foreach(qt IN ITEMS Core Gui Widgets)
    list(APPEND HOPSUMW_RUNTIME_DLLS "$<TARGET_FILE:Qt6::${qt}>")
endforeach()
install(FILES ${HOPSUMW_RUNTIME_DLLS} DESTINATION .)
install(FILES "$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>" DESTINATION platforms)
install(FILES "$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>" DESTINATION styles)

# DLLs that come with no CMake target: found in the Windows libraries'
# folder and in the MinGW toolchain's.
execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE HOPSUMW_LIBSTDCXX_DLL OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=libgcc_s_seh-1.dll
                OUTPUT_VARIABLE HOPSUMW_LIBGCC_DLL OUTPUT_STRIP_TRAILING_WHITESPACE)
find_file(HOPSUMW_WINPTHREAD_DLL libwinpthread-1.dll
          PATHS /usr/${HOPSUMW_WINDOWS_TRIPLET}/lib NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(HOPSUMW_GMP_DLL libgmp-10.dll PATHS "${HOPSUMW_WINDOWS_SYSROOT}/bin"
          NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
find_file(HOPSUMW_MPFR_DLL libmpfr-6.dll PATHS "${HOPSUMW_WINDOWS_SYSROOT}/bin"
          NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
foreach(dll IN ITEMS HOPSUMW_LIBSTDCXX_DLL HOPSUMW_LIBGCC_DLL)
    if(NOT IS_ABSOLUTE "${${dll}}" OR NOT EXISTS "${${dll}}")
        message(FATAL_ERROR "The MinGW runtime's ${${dll}} is not to be found")
    endif()
endforeach()
install(FILES "${HOPSUMW_LIBSTDCXX_DLL}" "${HOPSUMW_LIBGCC_DLL}" "${HOPSUMW_WINPTHREAD_DLL}"
              "${HOPSUMW_GMP_DLL}" "${HOPSUMW_MPFR_DLL}"
        DESTINATION .)

# The release's DLLs lose their symbol tables, as the program does.
if(CMAKE_STRIP)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            file(GLOB_RECURSE dlls \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
            foreach(dll IN LISTS dlls)
                execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${dll}\"
                    COMMAND_ERROR_IS_FATAL ANY)
            endforeach()
        endif()")
endif()

# The licences as text files of Windows' own kind (cmake/windows-licences.cmake).
set(HOPSUMW_LICENCE_TEXTS "${PROJECT_BINARY_DIR}/windows-licences")
file(GLOB_RECURSE hopsumw_sysroot_licences "${HOPSUMW_WINDOWS_SYSROOT}/licenses/*")
add_custom_command(OUTPUT "${HOPSUMW_LICENCE_TEXTS}/LICENSE.txt"
    COMMAND "${CMAKE_COMMAND}" -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
            -DLICENSES=${HOPSUMW_WINDOWS_SYSROOT}/licenses -DOUT=${HOPSUMW_LICENCE_TEXTS}
            -P ${PROJECT_SOURCE_DIR}/cmake/windows-licences.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${hopsumw_sysroot_licences}
            ${PROJECT_SOURCE_DIR}/cmake/windows-licences.cmake
    VERBATIM)
install(FILES "${HOPSUMW_LICENCE_TEXTS}/LICENSE.txt" DESTINATION .)
install(DIRECTORY "${HOPSUMW_LICENCE_TEXTS}/licenses/" DESTINATION licenses)

# The users' README, told for Windows, as plain text (cmake/windows-readme).
find_package(Python3 3.9 REQUIRED COMPONENTS Interpreter)
set(HOPSUMW_README_TXT "${PROJECT_BINARY_DIR}/README.txt")
add_custom_command(OUTPUT "${HOPSUMW_README_TXT}"
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/windows-readme
            ${HOPSUMW_USER_README}
            ${PROJECT_SOURCE_DIR}/packaging/windows/README.windows.md ${HOPSUMW_README_TXT}
    DEPENDS ${HOPSUMW_USER_README}
            ${PROJECT_SOURCE_DIR}/packaging/windows/README.windows.md
            ${PROJECT_SOURCE_DIR}/cmake/windows-readme
    VERBATIM)
add_custom_target(hopsumw_release_texts ALL
    DEPENDS "${HOPSUMW_README_TXT}" "${HOPSUMW_LICENCE_TEXTS}/LICENSE.txt")
install(FILES "${HOPSUMW_README_TXT}" DESTINATION .)

set(CPACK_PACKAGE_NAME hopsumw)
# The publisher as the program's version resource names it (app/hopsumw.rc.in):
# the setup program's and the uninstaller's, and the installed-programs entry.
set(CPACK_PACKAGE_VENDOR "The HOPSUMW developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME "hopsumw-${PROJECT_VERSION}-windows-x86_64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)

# The setup program, `cpack -G NSIS64`: hopsumw-<version>-windows-x86_64-setup.exe,
# a 64-bit NSIS installer made from packaging/windows/NSIS.template.in with
# the same files as the zip. Its licence page is LICENSE with a note on the
# libraries' licences, each paragraph on one line, for the page to wrap to
# its width; its pictures come from packaging/windows/make_setup_pictures.py.
list(PREPEND CMAKE_MODULE_PATH "${PROJECT_SOURCE_DIR}/packaging/windows")
set(CPACK_PACKAGE_INSTALL_DIRECTORY HOPSUMW)
set(CPACK_HOPSUMW_SETUP_PRODUCT HOPSUMW)
set(CPACK_HOPSUMW_SETUP_ICON "${PROJECT_SOURCE_DIR}/ui/icons/hopsumw.ico")
set(CPACK_HOPSUMW_SETUP_COPYRIGHT "Copyright (c) 2026 The HOPSUMW developers, MIT License")
set(CPACK_HOPSUMW_SETUP_PICTURES "${PROJECT_SOURCE_DIR}/packaging/windows")
set(CPACK_HOPSUMW_SETUP_LICENCE "${PROJECT_BINARY_DIR}/setup-licence.txt")
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" hopsumw_licence)
string(APPEND hopsumw_licence "
HOPSUMW comes with Qt, GMP and MPFR, which are under the GNU Lesser General
Public License. Their licence texts are in the licenses folder of the
installed program, with SOURCES.txt, which names the sources they were built
from.
")
# The page wraps each line to its own width: a line break inside a paragraph
# would break the line a second time, so each paragraph becomes one line.
string(STRIP "${hopsumw_licence}" hopsumw_licence)
string(REGEX REPLACE "\r" "" hopsumw_licence "${hopsumw_licence}")
string(REGEX REPLACE "[ \t]*\n[ \t]*\n[ \t\n]*" "\r" hopsumw_licence "${hopsumw_licence}")
string(REGEX REPLACE "[ \t]*\n[ \t]*" " " hopsumw_licence "${hopsumw_licence}")
string(REPLACE "\r" "\r\n\r\n" hopsumw_licence "${hopsumw_licence}")
string(APPEND hopsumw_licence "\r\n")
file(WRITE "${CPACK_HOPSUMW_SETUP_LICENCE}" "${hopsumw_licence}")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/windows-cpack-options.cmake")

# Signing: cmake/sign-windows signs every staged program and DLL before
# either package is made, and the setup program's makensis signs the setup
# program and its uninstaller, when HOPSUMW_SIGN_PKCS12 and
# HOPSUMW_SIGN_PASSWORD_FILE are set where cpack runs; once a package is made,
# cpack says how many files were signed, or that none was.
set(CPACK_HOPSUMW_SIGN_SCRIPT "${PROJECT_SOURCE_DIR}/cmake/sign-windows")
set(CPACK_HOPSUMW_DESCRIBE_SCRIPT "${PROJECT_SOURCE_DIR}/cmake/windows-describe")
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/windows-sign-staged.cmake"
                            "${PROJECT_SOURCE_DIR}/cmake/windows-setup-files.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/windows-signed-report.cmake")

# The same bytes from any clone, built anywhere at any time. Every time the
# packages carry is SOURCE_DATE_EPOCH, which cpack's caller may set and which
# is otherwise the changelog's date (cmake/windows-cpack-options.cmake sets it
# for cpack):
# - strip, run by cpack, writes it as each PE file's time stamp, and the
#   linker writes it into the build's own hopsumw.exe;
# - the staged files are given it as their times, and fixed modes
#   (cmake/windows-stage-times.cmake), which the zip and makensis store.
# Every program and DLL, the setup program and its uninstaller take the form
# that signing and taking the signature off gives back (padded, with their
# checksum: cmake/windows-stage-pe.cmake and cmake/sign-windows run
# cmake/windows-pe-normalise). The zip's entries and the setup program's
# files are in name order (cmake/windows-zip-order.cmake,
# cmake/windows-setup-order.cmake), not in the order a file system lists a
# folder.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(HOPSUMW_WINDOWS_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    set(HOPSUMW_WINDOWS_EPOCH "${HOPSUMW_CHANGELOG_EPOCH}")
endif()
set_property(TARGET hopsumw PROPERTY CXX_LINKER_LAUNCHER
             "${CMAKE_COMMAND}" -E env SOURCE_DATE_EPOCH=${HOPSUMW_WINDOWS_EPOCH})
set(CPACK_HOPSUMW_SOURCE_DATE_EPOCH "${HOPSUMW_CHANGELOG_EPOCH}")
set(CPACK_HOPSUMW_PYTHON "${Python3_EXECUTABLE}")
set(CPACK_HOPSUMW_PE_NORMALISE "${PROJECT_SOURCE_DIR}/cmake/windows-pe-normalise")
list(PREPEND CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/windows-stage-pe.cmake")
list(APPEND CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/windows-stage-times.cmake"
                                    "${PROJECT_SOURCE_DIR}/cmake/windows-setup-order.cmake")
list(APPEND CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/windows-zip-order.cmake")
if(PROJECT_IS_TOP_LEVEL)
    include(CPack)
endif()
