// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "App.h"

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

int main(int argc, char* argv[])
{
#ifdef Q_OS_WIN
    // Says "running" to the setup program and the uninstaller, which replace
    // and remove no file while a copy runs in this user's session. Windows
    // closes the handle when the process ends, however it ends.
    CreateMutexW(nullptr, FALSE, L"Local\\HOPSUMW.Running");
#endif
    TApplication app(argc, argv);
    TApplication::CreateForms();
    TApplication::ShowMainForm();
    const int status = app.exec();
    TApplication::DestroyForms();
    return status;
}
