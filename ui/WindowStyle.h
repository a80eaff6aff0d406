// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The main window's look where it differs from the application's style.
#pragma once

#include <QProxyStyle>

// The application's own style with two changes for this window: the
// buttons' tooltip delay (ToolTipDelay, as the tips wait for it), and group boxes whose caption sits on the top
// line of the frame, so that the controls placed just below the caption
// lie inside the frame.
class TWindowStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl sub, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;

private:
    static constexpr int CaptionIndent = 8;
};
