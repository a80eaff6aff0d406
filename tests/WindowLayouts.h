// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// Each window's layout, written once: every control as the layout places it
// at 96 DPI, by its object name and its parent's, its left and top edges in
// the parent, its width and height, and its caption ("" for none).
// tst_MainWindow and tst_AboutBox hold the windows to it as they are;
// tst_TextScale scales it to each DPI it runs at.
#pragma once

#include <QRect>

struct TLaidOut {
    const char* Name;
    const char* Parent;
    int Left, Top, Width, Height;
    // UTF-8; nullptr for the About box's version, which the suite takes from
    // the build.
    const char* Text;
    // Drawn in the About box's 8-point label font rather than the dialog's.
    bool LabelFont = false;

    QRect Box() const { return QRect(Left, Top, Width, Height); }
};

inline constexpr TLaidOut MainWindowLayout[] = {
    {"DataGroupBox", "IBU_Calculator", 24, 0, 281, 193, "Data Set to Calculate"},
    {"QuantityLabel", "DataGroupBox", 29, 24, 169, 16, "Quantity of hops (ounces):"},
    {"AlphaLabel", "DataGroupBox", 104, 56, 94, 16, "Alpha acid (%):"},
    {"TimeLabel", "DataGroupBox", 48, 88, 155, 16, "Time in kettle (minutes):"},
    {"GravityLabel", "DataGroupBox", 24, 120, 178, 16, "Gravity of wort (e.g., 1.050):"},
    {"VolumeLabel", "DataGroupBox", 56, 152, 148, 16, "Final volume (gallons):"},
    {"EditQuantity", "DataGroupBox", 208, 24, 57, 25, ""},
    {"EditAlpha", "DataGroupBox", 208, 56, 57, 25, ""},
    {"EditTime", "DataGroupBox", 208, 88, 57, 25, ""},
    {"EditGravity", "DataGroupBox", 208, 120, 57, 25, ""},
    {"EditVolume", "DataGroupBox", 208, 152, 57, 25, ""},
    {"MeasurementBox", "IBU_Calculator", 24, 200, 177, 65, "Measurement"},
    {"USButton", "MeasurementBox", 16, 16, 113, 17, "U.S."},
    {"MetricButton", "MeasurementBox", 16, 40, 113, 17, "Metric"},
    {"IBUsThisAddition", "IBU_Calculator", 256, 208, 120, 16, "IBUs this addition:"},
    {"IBUsTotal", "IBU_Calculator", 304, 240, 72, 16, "Total IBUs:"},
    {"ThisAdditionIBU", "IBU_Calculator", 384, 200, 49, 25, ""},
    {"CumulativeIBU", "IBU_Calculator", 384, 232, 49, 25, ""},
    {"ButtonBox", "IBU_Calculator", 24, 272, 401, 49, ""},
    {"CalculateButton", "ButtonBox", 16, 16, 65, 25, "Calculate"},
    {"ContinueButton", "ButtonBox", 94, 16, 65, 25, "Continue"},
    {"ResetButton", "ButtonBox", 172, 16, 65, 25, "Reset"},
    {"AboutButton", "ButtonBox", 250, 16, 65, 25, "About"},
    {"ExitButton", "ButtonBox", 328, 16, 57, 25, "Exit"},
};

inline constexpr TLaidOut AboutBoxLayout[] = {
    {"Panel1", "AboutBox", 8, 8, 281, 161, ""},
    {"ProgramIcon", "Panel1", 8, 8, 65, 57, ""},
    {"Name", "Panel1", 88, 16, 83, 13, "IBU Calculator", true},
    {"Version", "Panel1", 88, 40, 48, 13, nullptr, true},
    {"Copyright", "Panel1", 8, 80, 114, 13, "\u00a9 2026 HOPSUMW", true},
    {"Comments", "Panel1", 8, 112, 252, 39,
     "Bitterness from the alpha acid per liter of wort, times a utilization "
     "that falls with gravity and rises with boil time.",
     true},
    {"OKButton", "AboutBox", 111, 178, 77, 27, "OK", true},
};
