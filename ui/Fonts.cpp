// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "Fonts.h"

#include <QStringList>

// Liberation Sans (fonts-liberation2) has Arial's metrics, narrow enough that
// every caption of the main window fits the box it was laid out for. Arial
// comes next, for Windows, which has it and not Liberation Sans.
namespace {
QStringList SansFamilies()
{
    return {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
}
}  // namespace

QFont SystemFont(const TTextScale& scale)
{
    QFont font;
    font.setFamilies(SansFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(scale.FontPixels(13));
    font.setBold(true);
    return font;
}

QFont LabelFont(const TTextScale& scale)
{
    // Liberation Sans (fonts-liberation2) has the metrics of the classic
    // 8-point dialog sans, so the About box's texts fit the boxes laid out for
    // them; Arial, which has the same metrics, comes next.
    QFont font;
    font.setFamilies(SansFamilies());
    font.setPixelSize(scale.FontPixels(11));
    font.setBold(true);
    return font;
}
