// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The main window: five inputs, the unit choice, the two results and five buttons.
#pragma once

#include "HandlerErrors.h"
#include "TextScale.h"

#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TIBU_Calculator : public QWidget {
    Q_OBJECT
public:
    // An error that ends one of the window's handlers goes to errorSink;
    // with none, it is reported on standard error (ReportHandlerError).
    explicit TIBU_Calculator(THandlerErrorSink errorSink = {}, QWidget* parent = nullptr);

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

private:
    // The handlers: the window's OnCreate, the five fields' OnKeyPress, the
    // five buttons' OnClick and the two radio buttons'. The constructor runs
    // them for its controls' signals, each through Guarded; none is a slot.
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

    // The handler run so that an error that ends it goes to the error sink
    // without leaving the handler's frames; for a radio button, run only
    // when the button becomes checked, not when the checked one is clicked
    // again.
    std::function<void()> Guarded(void (TIBU_Calculator::*handler)());
    std::function<void(bool checked)> GuardedWhenChecked(void (TIBU_Calculator::*handler)());

    void SetCaption(QLabel* label, const QString& caption);

    // The five fields' KeyPress handlers see every character typed into
    // them: gives the character the field is to take, or character 0 when
    // it is to be discarded.
    QChar KeyPress(QLineEdit* edit, QChar key);
    // What each of the five does with its character.
    void NumberFieldKeyPress(QChar& Key);

    // True when all five input fields hold some text, examined in screen order.
    bool AllFieldsFilled() const;
    void EnableCalculateAndReset();

    // The desktop's text scale, fixed when the window is built.
    const TTextScale Scale;
    const THandlerErrorSink ErrorSink;
};

// True for the characters a number field accepts as typed: the digits, the
// decimal point and backspace (8).
bool IsNumericKey(QChar Key);
