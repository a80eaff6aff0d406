#include "Fonts.h"

// Liberation Sans (fonts-liberation2) has Arial's metrics, narrow enough that
// every caption of the main window fits the box it was laid out for.
QFont SystemFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

QFont LabelFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}
