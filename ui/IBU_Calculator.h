// The main window: five inputs, the unit choice, the two results and five buttons.
#pragma once

#include <QWidget>

class TIBU_Calculator : public QWidget {
    Q_OBJECT
public:
    explicit TIBU_Calculator(QWidget* parent = nullptr);
};

extern TIBU_Calculator* IBU_Calculator;
