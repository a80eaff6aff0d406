// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The main window: five inputs, the unit choice, the two results and five buttons.
#pragma once

#include "TextScale.h"

#include <QWidget>

class QEvent;
class QGroupBox;
class QInputMethodEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TIBU_Calculator : public QWidget {
    Q_OBJECT
public:
    explicit TIBU_Calculator(QWidget* parent = nullptr);

    // The controls, each also reachable by its object name.
    QGroupBox* DataGroupBox;
    QLabel* QuantityLabel;
    QLabel* AlphaLabel;
    QLabel* TimeLabel;
    QLabel* GravityLabel;
    QLabel* VolumeLabel;
    QLineEdit* EditQuantity;
    QLineEdit* EditAlpha;
    QLineEdit* EditTime;
    QLineEdit* EditGravity;
    QLineEdit* EditVolume;
    QGroupBox* MeasurementBox;
    QRadioButton* USButton;
    QRadioButton* MetricButton;
    QLabel* IBUsThisAddition;
    QLabel* IBUsTotal;
    QLineEdit* ThisAdditionIBU;
    QLineEdit* CumulativeIBU;
    QGroupBox* ButtonBox;
    QPushButton* CalculateButton;
    QPushButton* ContinueButton;
    QPushButton* ResetButton;
    QPushButton* AboutButton;
    QPushButton* ExitButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void FormCreate();
    void EditQuantityKeyPress(QChar& Key);
    void EditAlphaKeyPress(QChar& Key);
    void EditTimeKeyPress(QChar& Key);
    void EditGravityKeyPress(QChar& Key);
    void EditVolumeKeyPress(QChar& Key);
    void CalculateButtonClick();
    void ContinueButtonClick();
    void ResetButtonClick();
    void AboutButtonClick();
    void ExitButtonClick();
    void USButtonClick();
    void MetricButtonClick();

private:
    void SetCaption(QLabel* label, const QString& caption);

    // The five fields' KeyPress handlers see every character typed into them.
    bool FilterInputKey(QLineEdit* edit, const QKeyEvent* key, QChar typed);
    QChar KeyPress(QLineEdit* edit, QChar key);
    bool FilterInputText(QLineEdit* edit, QInputMethodEvent* text);

    // True when all five input fields hold some text, examined in screen order.
    bool AllFieldsFilled() const;
    void EnableCalculateAndReset();

    // The desktop's text scale, fixed when the window is built.
    const TTextScale Scale;
};

// True for the characters a number field accepts as typed: the digits, the
// decimal point and backspace (8).
bool IsNumericKey(QChar Key);
