// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The desktop's text scale as both windows apply it.
#pragma once

#include <QRect>
#include <QSize>

// The windows are laid out in pixels at 96 pixels per inch, where the text
// of the window font is 16 pixels high. When the screen's logical DPI
// differs, the fonts follow it and, if the text height then differs from 16
// pixels, every control's place and size grows or shrinks by the ratio of
// the new text height to 16. Qt reports the logical DPI after its own
// device-pixel-ratio scaling, so a screen that Qt already scales (192
// physical DPI, a ratio of 2) reads as 96 here and nothing is scaled twice.
class TTextScale {
public:
    // The scale for a logical DPI; 96 scales nothing.
    explicit TTextScale(int logicalDpi);

    // The scale of the screen the windows open on.
    static TTextScale OfScreen();

    int LogicalDpi() const { return Dpi; }
    // Height of the window font's text, in pixels: 16 at 96 DPI.
    int TextHeight() const { return Height; }
    // A font's character height in pixels at this DPI, from its height at
    // 96, rounded half up: whole pixels, as the windows' fonts are set by
    // pixel size.
    int FontPixels(int pixelsAt96) const;

    // A length, or a place and size, from the 96-DPI layout. A rectangle's
    // right and bottom edges are scaled like its left and top, so controls
    // that meet in the layout still meet.
    int Scaled(int length) const;
    QSize Scaled(QSize size) const;
    QRect Scaled(QRect rect) const;

private:
    int Dpi;
    int Height;
};
