// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// What a key press and an input method's text mean to the main window's
// fields, carried out before the fields themselves see them: installed as
// the event filter of each input field and result box. The buttons' keys
// are Navigation's.
#pragma once

#include <QChar>
#include <QObject>

#include <functional>

class QEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

class TInputFilter : public QObject {
public:
    // A number field's KeyPress handler for one typed character: gives the
    // character the field is to take, or character 0 when it is to be
    // discarded.
    using TKeyPressHandler = std::function<QChar(QLineEdit* field, QChar key)>;

    TInputFilter(QObject* owner, TKeyPressHandler keyPress);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FilterInputKey(QLineEdit* edit, const QKeyEvent* key, QChar typed);
    bool FilterInputText(QLineEdit* edit, QInputMethodEvent* text);

    TKeyPressHandler KeyPress;
};
