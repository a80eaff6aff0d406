// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "WindowStyle.h"

#include "ButtonTips.h"

#include <QPainter>
#include <QStyleOption>

// Answers the tooltip delay and the geometry and drawing of group boxes itself, and passes
// everything else to QProxyStyle. subControlRect sets where caption and frame lie, and
// drawComplexControl takes both from it, so that painting follows the same geometry.
int TWindowStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return ToolTipDelay;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect TWindowStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                   SubControl sub, const QWidget* widget) const
{
    if (control != CC_GroupBox)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const int lineHeight = option->fontMetrics.height();
    switch (sub) {
    case SC_GroupBoxLabel: {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        const int width = box ? option->fontMetrics.horizontalAdvance(box->text) : 0;
        return {CaptionIndent, 0, width, lineHeight};
    }
    case SC_GroupBoxFrame:
    case SC_GroupBoxContents:
        // Half a line down, the frame's top edge runs through the caption's middle: a line height
        // of 17 gives 17 / 2 = 8.
        return option->rect.adjusted(0, lineHeight / 2, 0, 0);
    default:
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
}

void TWindowStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // An etched frame, broken where the caption crosses its top line.
    const QRect frame = subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget);
    const QRect caption = subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget);
    painter->save();
    // Without a caption the top line stays whole; the margin of 2 would otherwise cut a gap of 4
    // pixels even for a zero width.
    if (!box->text.isEmpty())
        painter->setClipRegion(QRegion(box->rect) - caption.adjusted(-2, 0, 2, 0));
    painter->setPen(box->palette.color(QPalette::Dark));
    // A one-pixel pen draws one pixel beyond the rectangle's width and height. At width 100 the
    // dark outline covers pixels 0 to 98 and the light one 1 to 99, just inside the frame.
    painter->drawRect(frame.adjusted(0, 0, -2, -2));
    painter->setPen(box->palette.color(QPalette::Light));
    painter->drawRect(frame.adjusted(1, 1, -1, -1));
    painter->restore();
    if (!box->text.isEmpty()) {
        QStyleOptionGroupBox label = *box;
        // On a copy, as the option is const, only the caption is asked of the base style, which
        // would otherwise draw its own frame too.
        label.subControls = SC_GroupBoxLabel;
        QProxyStyle::drawComplexControl(control, &label, painter, widget);
    }
}
