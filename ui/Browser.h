// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The web page the program runs in, for the few things the windows ask of it
// that Qt for WebAssembly does not offer: built only for the browser.
#pragma once

#include <QtGlobal>

#ifdef Q_OS_WASM
class QKeyEvent;
class QLineEdit;
class QString;
class QWidget;

// Before the application object: Qt's own input context for touch screens
// is left out. It would type every key twice on some phones and hand the
// typed text to the fields past their key filter.
void PrepareForPage();

// Liberation Sans Bold, which the windows were laid out for and Qt for
// WebAssembly does not carry, from the file the page put beside the program
// (or from the program's resources); before the windows are built.
void LoadPageFont();

// Once the main window is shown: the page takes its caption as its title,
// and the window's canvas takes the keyboard, so that typing works without
// a click first. On a touch screen, from then on, a number field that takes
// the focus brings up the on-screen keyboard: the page focuses an input
// element of its own inside the canvas, whose keys reach the window as any
// key does, and whose typed text (what an on-screen keyboard sends instead
// of keys) goes to the focused field one character at a time, as typed keys,
// through the field's key filter.
void ShowInPage(QWidget* mainWindow);

// The program has ended: the page says so, and offers to start it again.
void AnnouncePageEnd();

// Whether key is the paste that the browser delivered itself, from its menu
// or its paste key: Qt for WebAssembly puts the pasted text on its own
// clipboard and sends the field Ctrl+V. A Ctrl+V the user types never
// reaches the program as a key; the browser turns it into that paste.
bool IsBrowserPaste(const QKeyEvent* key);

// Shift+Insert: pastes what the browser's clipboard holds into field, when
// the browser lets the page read it, and otherwise what the program's own
// clipboard holds. The browser answers later; the text goes into the same
// field, as long as it can still take it.
void PasteBrowserClipboard(QLineEdit* field);
#endif
