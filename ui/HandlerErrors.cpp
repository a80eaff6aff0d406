// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "HandlerErrors.h"

#include <QtGlobal>

void ReportHandlerError(const std::exception& error)
{
    qWarning("hopsumw: %s", error.what());
}
