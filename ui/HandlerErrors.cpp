// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "HandlerErrors.h"

namespace {

THandlerErrorSink Sink = nullptr;

}  // namespace

void SetHandlerErrorSink(THandlerErrorSink sink)
{
    Sink = sink;
}

THandlerErrorSink HandlerErrorSink()
{
    return Sink;
}
