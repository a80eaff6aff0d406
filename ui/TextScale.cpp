// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "TextScale.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

constexpr int DesignDpi = 96;
constexpr int DesignTextHeight = 16;  // px at 96 DPI

// a * b / c rounded half away from zero, for the non-negative lengths of a layout.
int MulDiv(int a, int b, int c)
{
    return (a * b + c / 2) / c;
}

}  // namespace

TTextScale::TTextScale(int logicalDpi)
    : Dpi(logicalDpi > 0 ? logicalDpi : DesignDpi),
      Height(MulDiv(DesignTextHeight, Dpi, DesignDpi))
{
}

TTextScale TTextScale::OfScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return TTextScale(screen ? int(std::lround(screen->logicalDotsPerInch())) : DesignDpi);
}

int TTextScale::FontPixels(int pixelsAt96) const
{
    return MulDiv(pixelsAt96, Dpi, DesignDpi);
}

int TTextScale::Scaled(int length) const
{
    return Height == DesignTextHeight ? length : MulDiv(length, Height, DesignTextHeight);
}

QSize TTextScale::Scaled(QSize size) const
{
    return {Scaled(size.width()), Scaled(size.height())};
}

QRect TTextScale::Scaled(QRect rect) const
{
    const int left = Scaled(rect.left());
    const int top = Scaled(rect.top());
    return {left, top, Scaled(rect.left() + rect.width()) - left,
            Scaled(rect.top() + rect.height()) - top};
}
