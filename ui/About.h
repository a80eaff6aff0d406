// The About box: the calculator's name, version, a notice and credits.
#pragma once

#include <QDialog>

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

// Created hidden at start-up and shown modally from the main window.
extern TAboutBox* AboutBox;
