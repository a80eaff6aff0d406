#include "IBU_Calculator.h"

TIBU_Calculator* IBU_Calculator = nullptr;

TIBU_Calculator::TIBU_Calculator(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("IBU_Calculator"));
    setWindowTitle(QStringLiteral("HOPSUMW IBU Calculator"));
}
