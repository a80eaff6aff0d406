# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Writes README.txt, the users' README as the Windows release carries it, from
# the one cmake/user-docs.cmake made (build folder, doc/README.user.md):
# without its licence header, with the sections on starting the program and
# on its licence told for Windows (how to start and uninstall it, where the
# licences are), and with CRLF line ends, which every Notepad shows as lines.
#   cmake -DIN=README.user.md -DOUT=README.txt -P windows-readme.cmake

file(READ "${IN}" text)
# The header comment is for the tree's licence tools, not for the reader.
string(REGEX REPLACE "^<!--[^>]*-->\n*" "" text "${text}")

set(starting [=[## Starting it

Installed with the setup program, HOPSUMW is in the Start menu; it starts
`hopsumw.exe` in the folder it was installed to, by default
`%LOCALAPPDATA%\Programs\HOPSUMW`. Unpacked from the zip, start `hopsumw.exe`
in the unpacked folder: it needs nothing outside that folder. It opens one
window.

To remove a program that the setup program installed, choose HOPSUMW in
Settings › Apps (or Control Panel › Programs and Features) and Uninstall. It
removes every file it installed, the Start-menu shortcut and the entry. An
unpacked zip is removed by deleting its folder.
]=])
set(licence [=[## Licence

HOPSUMW is free software under the MIT licence, copyright The HOPSUMW
developers: see `LICENSE` in this folder. It comes with Qt, GMP and MPFR,
which are under the GNU Lesser General Public License; their licence texts,
and the sources they were built from, are named in the `licenses` folder.
]=])

# Each "## " heading starts a section, which runs to the next one.
foreach(section IN ITEMS starting licence)
    string(REGEX MATCH "^## [^\n]*" heading "${${section}}")
    string(FIND "${text}" "\n${heading}\n" at)
    if(at EQUAL -1)
        string(APPEND text "\n${${section}}")
        continue()
    endif()
    math(EXPR body "${at} + 1")
    string(SUBSTRING "${text}" 0 ${body} before)
    string(SUBSTRING "${text}" ${body} -1 rest)
    string(FIND "${rest}" "\n## " next)
    if(next EQUAL -1)
        set(after "")
    else()
        math(EXPR next "${next} + 1")
        string(SUBSTRING "${rest}" ${next} -1 after)
        set(after "\n${after}")
    endif()
    string(REGEX REPLACE "\n+$" "\n" replaced "${${section}}")
    set(text "${before}${replaced}${after}")
endforeach()

# Debian's package tools have no place on Windows.
string(REGEX REPLACE "[ \n]*\\(`dpkg-query[^`]*`\\)" "" text "${text}")

string(REGEX REPLACE "\r?\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
