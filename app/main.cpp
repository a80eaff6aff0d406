// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "App.h"

int main(int argc, char* argv[])
{
    TApplication app(argc, argv);
    TApplication::CreateForms();
    TApplication::ShowMainForm();
    const int status = app.exec();
    TApplication::DestroyForms();
    return status;
}
