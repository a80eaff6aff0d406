// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "StateAndWindows.h"

calc::Real48 TotalIBU;
bool MetricUnits = false;

TIBU_Calculator* IBU_Calculator = nullptr;
TAboutBox* AboutBox = nullptr;
