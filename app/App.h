// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The application object: its title, its icon and the error box for an error
// that ends one of the main window's handlers.
#pragma once

#include <QApplication>
#include <QString>

#include <exception>

// The title for an executable at path: its file name without directory and
// extension, the first letter as it is and every later letter in lower case.
QString ApplicationTitle(const QString& executablePath);

class TApplication : public QApplication {
    Q_OBJECT
public:
    // Sets the application name to the title of the running executable and the
    // program's emblem as the icon of every window. No display name is set, so
    // the platform appends nothing to the windows' captions.
    // The program takes no command line: Qt is given argv[0] alone, and argc
    // and argv are left as they are. When no platform can be opened it
    // prints "hopsumw: cannot open a display (set DISPLAY or WAYLAND_DISPLAY)"
    // on standard error, before Qt's own lines, and exits with status 1.
    TApplication(int& argc, char** argv);

    // The error box: the message followed by a full stop, the application title
    // as caption, the stop icon and one OK button. Returns when it is closed.
    // The main window's error sink: the program goes on afterwards.
    static void ShowError(const std::exception& error);

    // Creates the main window, with ShowError as its error sink, and then the
    // About box, hidden.
    static void CreateForms();

    // Shows the main window at its designed place and size, in its normal state.
    static void ShowMainForm();

    // Destroys both windows.
    static void DestroyForms();
};
