// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// Where an error that ends one of the main window's handlers goes: to the
// window's error sink, reached while the handler's frames are left and
// before the error would unwind through the toolkit's own code.
#pragma once

#include <exception>
#include <functional>

// The error sink a window is given when it is built: the application's error
// box, or in the window tests what records the message.
using THandlerErrorSink = std::function<void(const std::exception& error)>;

// Where an error goes when there is no sink, or the sink itself fails (then
// the sink's error follows): the line "hopsumw: " and the message, as a
// warning of Qt's, on standard error unless the application sends Qt's
// messages elsewhere.
void ReportHandlerError(const std::exception& error);

// Runs a handler; an error ends the handler where it arose, what the handler
// had changed by then stays changed, and the error goes to sink, or with no
// sink to ReportHandlerError. The signal that ran the handler then goes on to
// its later connections, and the event that emitted it is delivered to the
// end, as with no error: no error leaves RunHandler.
template <class THandler>
void RunHandler(const THandlerErrorSink& sink, THandler&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        if (!sink) {
            ReportHandlerError(error);
            return;
        }
        try {
            sink(error);
        } catch (const std::exception& sinkError) {
            ReportHandlerError(error);
            ReportHandlerError(sinkError);
        }
    }
}
