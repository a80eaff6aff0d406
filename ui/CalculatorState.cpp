// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "CalculatorState.h"

calc::Real48 TotalIBU;
bool MetricUnits = false;

TIBU_Calculator* IBU_Calculator = nullptr;
TAboutBox* AboutBox = nullptr;
