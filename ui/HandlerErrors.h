// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// Where an error that ends one of the main window's handlers goes: to one
// sink, reached while the handler's frames are left and before the error
// would unwind through the toolkit's own code.
#pragma once

#include <exception>

// The application installs its error box here, and the window tests what
// records the message. With no sink installed the error propagates to
// whoever ran the handler.
using THandlerErrorSink = void (*)(const std::exception& error);
void SetHandlerErrorSink(THandlerErrorSink sink);
THandlerErrorSink HandlerErrorSink();

// Runs a handler; an error ends the handler where it arose, what the handler
// had changed by then stays changed, and the error goes to the sink. The
// signal that ran the handler then goes on to its later connections, and
// the event that emitted it is delivered to the end, as with no error.
template <class THandler>
void RunHandler(THandler&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        const THandlerErrorSink sink = HandlerErrorSink();
        if (!sink)
            throw;
        sink(error);
    }
}
