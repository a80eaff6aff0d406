// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The About box: the calculator's name, version, a notice and credits.
#pragma once

#include "TextScale.h"

#include <QDialog>
#include <QPointer>

class QFrame;
class QIcon;
class QLabel;
class QPixmap;
class QPushButton;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* Name;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Comments;
    QPushButton* OKButton;

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Centred by hand on the first show. That explicit placement also marks
    // the box as placed, so later shows keep where it was left, a drag
    // included, instead of centring it again.
    bool PlacedBefore = false;
    // The desktop's text scale, fixed when the box is built.
    const TTextScale Scale;
    // The window that was active when the box opened, activated again when it closes.
    QPointer<QWidget> Opener;
};

// The program's 32 x 32, 16-colour emblem: the About picture, and with its
// 128 x 128 enlargement the icon of the program's windows.
QPixmap Emblem();
QIcon EmblemIcon();
