// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The calculator's module-level state: the brew's running total and the unit
// choice, which the main window's handlers keep, and the program's two
// windows. A plain header, apart from the windows' own, so that no header
// with a meta-object needs the arithmetic's.
#pragma once

#include "Real48.h"

class TAboutBox;
class TIBU_Calculator;

// The running total of the brew and the unit choice; both set by FormCreate
// and changed only by the main window's handlers.
extern calc::Real48 TotalIBU;
extern bool MetricUnits;

// The main window, created at start-up and shown at once.
extern TIBU_Calculator* IBU_Calculator;

// Created hidden at start-up and shown modally from the main window.
extern TAboutBox* AboutBox;
