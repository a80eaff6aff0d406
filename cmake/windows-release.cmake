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
#   LICENSE                      the program's licence
#   licenses/                    Qt's, GMP's and MPFR's licence texts, and
#                                SOURCES, the Debian source packages the
#                                libraries were built from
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

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
install(DIRECTORY "${HOPSUMW_WINDOWS_SYSROOT}/licenses/" DESTINATION licenses)

# The users' README, told for Windows, with CRLF line ends.
set(HOPSUMW_README_TXT "${PROJECT_BINARY_DIR}/README.txt")
add_custom_command(OUTPUT "${HOPSUMW_README_TXT}"
    COMMAND "${CMAKE_COMMAND}" -DIN=${HOPSUMW_USER_README}
            -DOUT=${HOPSUMW_README_TXT} -P ${PROJECT_SOURCE_DIR}/cmake/windows-readme.cmake
    DEPENDS ${HOPSUMW_USER_README}
            ${PROJECT_SOURCE_DIR}/cmake/windows-readme.cmake
    VERBATIM)
add_custom_target(hopsumw_readme_txt ALL DEPENDS "${HOPSUMW_README_TXT}")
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
installed program, with SOURCES, which names the sources they were built from.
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
if(PROJECT_IS_TOP_LEVEL)
    include(CPack)
endif()
