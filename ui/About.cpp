// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "About.h"

#include "BoxKeeper.h"
#include "Fonts.h"
#include "FramePlacement.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyleOptionButton>
#include <qdrawutil.h>

QPixmap Emblem()
{
    return QPixmap(QStringLiteral(":/icons/hopsumw.xpm"));
}

QIcon EmblemIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/hopsumw.xpm"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/icons/hopsumw-128.png"), QSize(128, 128));
    return icon;
}

namespace {

// A panel whose edge is a lowered outer bevel around a raised inner one, each
// one pixel wide, so it reads as a raised plate set into the dialog.
class TBevelPanel : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        qDrawShadePanel(&painter, rect(), palette(), /*sunken=*/true, 1);
        qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), /*sunken=*/false, 1);
    }
};

// The green check mark of an OK button, 16 x 16, in plain pixels.
QPixmap CheckGlyph()
{
    QPixmap glyph(16, 16);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0x00, 0x80, 0x00), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPolyline(QPolygon({QPoint(2, 8), QPoint(6, 12), QPoint(13, 3)}));
    return glyph;
}

// A push button with a glyph: the glyph sits GlyphMargin pixels from the
// left edge, the caption is centred in the room to the right of it, and both
// shift by a pixel while the button is held down.
class TBitButton : public QPushButton {
public:
    TBitButton(const QString& caption, const QPixmap& glyph, QWidget* parent)
        : QPushButton(caption, parent), Glyph(glyph)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        constexpr int GlyphMargin = 2;
        QPainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        option.icon = QIcon();
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);

        const int shift = isDown() ? 1 : 0;
        const QRect glyphRect(GlyphMargin + shift, (height() - Glyph.height()) / 2 + shift,
                              Glyph.width(), Glyph.height());
        painter.drawPixmap(glyphRect.topLeft(), Glyph);
        const QRect captionRect(glyphRect.right() + 1, shift,
                                width() - glyphRect.right() - 1, height());
        style()->drawItemText(&painter, captionRect, Qt::AlignCenter, palette(), isEnabled(),
                              text(), QPalette::ButtonText);
    }

private:
    QPixmap Glyph;
};

QLabel* MakeLabel(const QString& objectName, const QString& text, QRect place, QWidget* parent,
                  const TTextScale& scale)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setGeometry(scale.Scaled(place));
    label->setFont(LabelFont(scale));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      Scale(TTextScale::OfScreen())
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setWindowIcon(EmblemIcon());
    // The client area and every place and size are the 96-DPI layout's,
    // scaled with the text.
    setFont(SystemFont(Scale));
    setFixedSize(Scale.Scaled(QSize(298, 213)));
    setSizeGripEnabled(false);

    Panel1 = new TBevelPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(Scale.Scaled(QRect(8, 8, 281, 161)));

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(Scale.Scaled(QRect(8, 8, 65, 57)));
    // Stretched pixel for pixel, as a 16-colour picture should be, not smoothed.
    ProgramIcon->setPixmap(Emblem().scaled(ProgramIcon->size(), Qt::IgnoreAspectRatio,
                                           Qt::FastTransformation));

    Name = MakeLabel(QStringLiteral("Name"), QStringLiteral("IBU Calculator"),
                     QRect(88, 16, 83, 13), Panel1, Scale);
    Version = MakeLabel(QStringLiteral("Version"), QStringLiteral("v" HOPSUMW_VERSION),
                        QRect(88, 40, 48, 13), Panel1, Scale);
    Copyright = MakeLabel(QStringLiteral("Copyright"), QStringLiteral("\u00a9 2026 HOPSUMW"),
                          QRect(8, 80, 114, 13), Panel1, Scale);
    Comments = MakeLabel(QStringLiteral("Comments"),
                         QStringLiteral("Bitterness from the alpha acid per liter of wort, "
                                        "times a utilization that falls with gravity and "
                                        "rises with boil time."),
                         QRect(8, 112, 252, 39), Panel1, Scale);
    Comments->setWordWrap(true);

    OKButton = new TBitButton(QStringLiteral("OK"), CheckGlyph(), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(Scale.Scaled(QRect(111, 178, 77, 27)));
    OKButton->setFont(LabelFont(Scale));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    OKButton->setFocus();
}

void TAboutBox::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // The window to return to; when none is active (the last one is
        // still being reactivated), the one from before.
        if (QWidget* active = QApplication::activeWindow(); active && active != this)
            Opener = active;
        KeepOnScreen(this, Opener);
        if (!PlacedBefore) {
            PlacedBefore = true;
            // Centre the outer frame. Where the window manager frames the
            // window only once it is mapped, the client area is centred first
            // and the frame once the window manager has told its size.
            create();
            CentreOuterFrame(this);
        }
    }

    QDialog::setVisible(visible);

    if (!visible && Opener != this)
        HandFocusBack(Opener);
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    // The box has no cancel button, so Escape closes nothing.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
