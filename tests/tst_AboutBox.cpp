// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The About box as a user meets it: what it shows, the keys that close it and
// those that do not, where it reappears, and how it sits over the main window.
#include "About.h"
#include "IBU_Calculator.h"
#include "StateAndWindows.h"
#include "WindowLayouts.h"

#include <QApplication>
#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

// Shows box modally, runs whileOpen once the box is on screen and active, and
// returns the result exec() gave, after the window it was opened over is
// active again. A box still open five seconds later is
// closed with -1, so a key that failed to close it fails the test instead of
// hanging it.
int ExecWhile(QDialog* box, const std::function<void()>& whileOpen)
{
    // The box has the keyboard once it is the application's active window:
    // Qt counts a transient box as active as soon as its owner is.
    QTimer::singleShot(0, box, [box, whileOpen] {
        if (QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }, 5000))
            whileOpen();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, box, [box] { box->done(-1); });
    guard.start(5000);
    QWidget* opener = QApplication::activeWindow();
    const int result = box->exec();
    // The next action comes once the window the box was opened over is
    // active again, as it would for a user.
    if (opener && !QTest::qWaitForWindowActive(opener))
        qWarning("%s did not become active again", qPrintable(opener->objectName()));
    return result;
}

// Presses the mouse on a widget through its window, the way the platform
// delivers a click, so a window blocked by a modal box does not receive it.
void ClickThroughWindow(QWidget* widget)
{
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(top, widget->rect().center()));
}

// The 16 colours of the VGA palette.
bool IsVgaColour(QRgb rgb)
{
    static const QList<QRgb> vga = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return vga.contains(rgb & 0xFFFFFF);
}

}  // namespace

class TestAboutBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void emblemIsA32By32SixteenColourPicture();
    void largeEmblemIsTheSameDrawingEnlarged();
    void labelTextsFitTheirBoxesInTheLabelFont_data();
    void labelTextsFitTheirBoxesInTheLabelFont();
    void panelHasLoweredOuterAndRaisedInnerBevel();
    void okButtonShowsCheckGlyphBesideCentredCaption();
    void frameCannotBeResized();
    void controls_data();
    void controls();

    void closingKeys_data();
    void closingKeys();
    void escapeAndTabLeaveItOpenWithFocusOnOK();
    void windowCloseGivesCancelAndKeepsTheBox();

    void firstShowIsCentredLaterShowsWhereItWasLeft();

    void mainWindowTakesNoInputWhileOpen();
    void focusAfterClosing_data();
    void focusAfterClosing();

private:
    TIBU_Calculator* Main = nullptr;
};

void TestAboutBox::initTestCase()
{
    IBU_Calculator = Main = new TIBU_Calculator;
    AboutBox = new TAboutBox;
    Main->show();
    QVERIFY(QTest::qWaitForWindowActive(Main));
}

void TestAboutBox::cleanupTestCase()
{
    delete AboutBox;
    AboutBox = nullptr;
    delete Main;
    IBU_Calculator = nullptr;
}

void TestAboutBox::emblemIsA32By32SixteenColourPicture()
{
    const QImage emblem = Emblem().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(emblem.size(), QSize(32, 32));
    QSet<QRgb> colours;
    int transparent = 0;
    for (int y = 0; y < emblem.height(); ++y) {
        for (int x = 0; x < emblem.width(); ++x) {
            const QRgb px = emblem.pixel(x, y);
            if (qAlpha(px) == 0) {
                ++transparent;
                continue;
            }
            QCOMPARE(qAlpha(px), 255);
            QVERIFY2(IsVgaColour(px), qPrintable(QString::number(px, 16)));
            colours.insert(px);
        }
    }
    // A picture, not an empty or solid square.
    QVERIFY(colours.size() >= 3);
    QVERIFY(transparent > 0 && transparent < 32 * 32);

    // The box shows it stretched to its 65 x 57 image, and both windows carry it.
    auto* icon = AboutBox->findChild<QLabel*>(QStringLiteral("ProgramIcon"));
    QVERIFY(icon);
    QCOMPARE(icon->pixmap().size(), QSize(65, 57));
    QVERIFY(AboutBox->windowIcon().availableSizes().contains(QSize(32, 32)));
}

void TestAboutBox::largeEmblemIsTheSameDrawingEnlarged()
{
    const QImage small = Emblem().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage large = QImage(QStringLiteral(":/icons/hopsumw-128.png"))
                             .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(large.size(), QSize(128, 128));
    QCOMPARE(large, small.scaled(128, 128, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void TestAboutBox::labelTextsFitTheirBoxesInTheLabelFont_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("wrapped");
    QTest::newRow("Name") << "Name" << false;
    QTest::newRow("Version") << "Version" << false;
    QTest::newRow("Copyright") << "Copyright" << false;
    QTest::newRow("Comments, word-wrapped") << "Comments" << true;
}

void TestAboutBox::labelTextsFitTheirBoxesInTheLabelFont()
{
    QFETCH(QString, name);
    QFETCH(bool, wrapped);
    auto* label = AboutBox->findChild<QLabel*>(name);
    QVERIFY(label);
    QVERIFY(!label->text().isEmpty());

    // Bold sans at a character height of 11 pixels, from a font that is
    // installed rather than whatever fontconfig substitutes.
    const QFont font = label->font();
    QCOMPARE(font.pixelSize(), 11);
    QVERIFY(font.bold());
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(font.families(), QStringList({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")}));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));

    const QFontMetrics metrics(font);
    if (wrapped) {
        QVERIFY(label->wordWrap());
        const QRect needed = metrics.boundingRect(QRect(QPoint(0, 0), label->size()),
                                                  Qt::TextWordWrap, label->text());
        QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                 qPrintable(QStringLiteral("needs %1x%2").arg(needed.width()).arg(needed.height())));
        // About 120 characters of credits.
        QVERIFY(label->text().size() >= 100 && label->text().size() <= 140);
    } else {
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(QStringLiteral("needs %1").arg(metrics.horizontalAdvance(label->text()))));
        QVERIFY(metrics.height() <= label->height());
    }
}

void TestAboutBox::panelHasLoweredOuterAndRaisedInnerBevel()
{
    auto* panel = AboutBox->findChild<QFrame*>(QStringLiteral("Panel1"));
    QVERIFY(panel);
    const QImage image = panel->grab().toImage();
    const QRgb dark = panel->palette().color(QPalette::Dark).rgb();
    const QRgb light = panel->palette().color(QPalette::Light).rgb();
    QVERIFY(dark != light);
    const int w = image.width() - 1, h = image.height() - 1;
    // Lowered outer edge: dark above and left, light below and right.
    QCOMPARE(image.pixel(0, h / 2), dark);
    QCOMPARE(image.pixel(w / 2, 0), dark);
    QCOMPARE(image.pixel(w, h / 2), light);
    QCOMPARE(image.pixel(w / 2, h), light);
    // Raised inner edge one pixel in: the other way round.
    QCOMPARE(image.pixel(1, h / 2), light);
    QCOMPARE(image.pixel(w / 2, 1), light);
    QCOMPARE(image.pixel(w - 1, h / 2), dark);
    QCOMPARE(image.pixel(w / 2, h - 1), dark);
}

void TestAboutBox::okButtonShowsCheckGlyphBesideCentredCaption()
{
    auto* ok = AboutBox->findChild<QPushButton*>(QStringLiteral("OKButton"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    QCOMPARE(ok->font().pixelSize(), 11);

    // The glyph's green lies in the left part of the button, 2 pixels from
    // its edge; the caption, in button text colour, to the right of it.
    const QImage image = ok->grab().toImage();
    const QColor glyphGreen(0x00, 0x80, 0x00);
    const QColor text = ok->palette().color(QPalette::ButtonText);
    int greenLeft = image.width(), greenRight = -1, textLeft = image.width(), textRight = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == glyphGreen) {
                greenLeft = std::min(greenLeft, x);
                greenRight = std::max(greenRight, x);
            } else if (c == text && x > 3 && x < image.width() - 4 && y > 3
                       && y < image.height() - 4) {
                textLeft = std::min(textLeft, x);
                textRight = std::max(textRight, x);
            }
        }
    }
    QVERIFY2(greenRight >= 0, "no check-mark glyph drawn");
    QVERIFY(greenLeft >= 2 && greenRight < 2 + 16);
    QVERIFY2(textRight >= 0, "no caption drawn");
    QVERIFY(textLeft > greenRight);
    // Centred in the room beside the glyph (2 + 16 pixels wide).
    const int room = 2 + 16;
    const int middle = (textLeft + textRight) / 2;
    QVERIFY2(std::abs(middle - (room + image.width()) / 2) <= 2, qPrintable(QString::number(middle)));
}

void TestAboutBox::frameCannotBeResized()
{
    QCOMPARE(AboutBox->size(), QSize(298, 213));
    QCOMPARE(AboutBox->minimumSize(), AboutBox->maximumSize());
    const Qt::WindowFlags flags = AboutBox->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(AboutBox->windowTitle(), QStringLiteral("About"));
}

void TestAboutBox::controls_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("font");

    // The dialog's own font, and the labels' 8-point one.
    const char* const dialogFont = "Liberation Sans, 13 px, bold";
    const char* const labelFont = "Liberation Sans, 11 px, bold";
    for (const TLaidOut& control : AboutBoxLayout)
        QTest::newRow(control.Name)
            << QString::fromLatin1(control.Parent) << control.Box()
            << (control.Text ? QString::fromUtf8(control.Text) : QStringLiteral("v" HOPSUMW_PROJECT_VERSION))
            << (control.LabelFont ? labelFont : dialogFont);
}

// Each control of the dialog against its layout: parent, place and size,
// text, and the font it is drawn in.
void TestAboutBox::controls()
{
    QFETCH(QString, parent);
    QFETCH(QRect, box);
    QFETCH(QString, text);
    QFETCH(QString, font);

    auto* control = AboutBox->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), box);
    QString shown;
    if (auto* label = qobject_cast<QLabel*>(control))
        shown = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        shown = button->text();
    QCOMPARE(shown, text);
    const QFontInfo info(control->font());
    const QString drawnIn = QStringLiteral("%1, %2 px%3")
                                .arg(info.family())
                                .arg(info.pixelSize())
                                .arg(info.bold() ? QStringLiteral(", bold") : QString());
    QCOMPARE(drawnIn, font);
}

void TestAboutBox::closingKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("mouse click") << 0;
}

void TestAboutBox::closingKeys()
{
    QFETCH(int, key);
    QPointer<TAboutBox> box = AboutBox;
    QWidget* focusWhileOpen = nullptr;
    const int result = ExecWhile(box, [&] {
        focusWhileOpen = QApplication::focusWidget();
        if (key == 0)
            QTest::mouseClick(box->OKButton, Qt::LeftButton);
        else
            QTest::keyClick(box->OKButton, Qt::Key(key));
    });
    QCOMPARE(focusWhileOpen, static_cast<QWidget*>(box->OKButton));
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(box);
    QVERIFY(!box->isVisible());
}

void TestAboutBox::escapeAndTabLeaveItOpenWithFocusOnOK()
{
    TAboutBox* box = AboutBox;
    bool openAfterEscape = false;
    QWidget* focusAfterTab = nullptr;
    QWidget* focusAfterBacktab = nullptr;
    const int result = ExecWhile(box, [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::qWait(50);
        openAfterEscape = box->isVisible();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        focusAfterTab = QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        focusAfterBacktab = QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QVERIFY(openAfterEscape);
    QCOMPARE(focusAfterTab, static_cast<QWidget*>(box->OKButton));
    QCOMPARE(focusAfterBacktab, static_cast<QWidget*>(box->OKButton));
    QCOMPARE(result, int(QDialog::Accepted));
}

void TestAboutBox::windowCloseGivesCancelAndKeepsTheBox()
{
    QPointer<TAboutBox> box = AboutBox;
    const QString nameBefore = box->Name->text();
    // The platform's close, as the window menu's Close or Alt+F4 sends it.
    const int result = ExecWhile(box, [&] { box->windowHandle()->close(); });
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY2(box, "closing destroyed the box");
    QVERIFY(!box->isVisible());

    // Shown again, it is the same box with the same content.
    QString nameAgain;
    ExecWhile(box, [&] {
        nameAgain = box->Name->text();
        box->OKButton->click();
    });
    QCOMPARE(nameAgain, nameBefore);
}

void TestAboutBox::firstShowIsCentredLaterShowsWhereItWasLeft()
{
    // A box of its own, so that this is its first show whatever ran before.
    TAboutBox box;
    // The main window is off the screen's centre, so centring on it would show.
    QVERIFY(Main->frameGeometry().center() != box.screen()->geometry().center());

    QRect firstFrame;
    ExecWhile(&box, [&] {
        firstFrame = box.frameGeometry();
        // Dragged by the user: the window system moves it, not the program.
        box.windowHandle()->setFramePosition(QPoint(37, 41));
        QTest::qWait(50);
        QTest::keyClick(box.OKButton, Qt::Key_Return);
    });
    // The offscreen screen is 800 x 800 and its frame adds 2 px on each side:
    // the 302 x 217 frame covers 249..550, centred to the pixel, and 291..507,
    // where an odd height leaves the half pixel below.
    QCOMPARE(box.screen()->geometry(), QRect(0, 0, 800, 800));
    QCOMPARE(firstFrame, QRect(249, 291, 302, 217));

    QPoint secondPlace;
    ExecWhile(&box, [&] {
        secondPlace = box.frameGeometry().topLeft();
        box.OKButton->click();
    });
    QCOMPARE(secondPlace, QPoint(37, 41));

    // And once more, unmoved: still there.
    QPoint thirdPlace;
    ExecWhile(&box, [&] {
        thirdPlace = box.frameGeometry().topLeft();
        box.OKButton->click();
    });
    QCOMPARE(thirdPlace, QPoint(37, 41));
}

void TestAboutBox::mainWindowTakesNoInputWhileOpen()
{
    const QStringList names{"EditQuantity", "EditAlpha", "EditTime", "EditGravity", "EditVolume"};
    const QStringList fields{"1", "5", "60", "1.050", "50"};
    auto* quantity = Main->findChild<QLineEdit*>(names[0]);
    auto* reset = Main->findChild<QPushButton*>(QStringLiteral("ResetButton"));
    QVERIFY(quantity && reset);
    QVERIFY(QTest::qWaitForWindowActive(Main));
    // Five filled fields and one more keystroke leave Reset enabled.
    for (int i = 0; i < names.size(); ++i) {
        auto* edit = Main->findChild<QLineEdit*>(names[i]);
        edit->clear();
        QTest::keyClicks(edit, fields[i]);
    }
    quantity->setFocus();
    QCOMPARE(quantity->text(), QStringLiteral("1"));

    QString quantityAfterTyping;
    bool resetEnabledAfterClick = false;
    QWidget* modal = nullptr;
    ExecWhile(AboutBox, [&] {
        modal = QApplication::activeModalWidget();
        // Reset would clear the quantity field and disable itself; a key
        // typed into the main window would reach the quantity field.
        ClickThroughWindow(reset);
        QTest::keyClick(Main->windowHandle(), Qt::Key_5);
        QTest::qWait(50);
        quantityAfterTyping = quantity->text();
        resetEnabledAfterClick = reset->isEnabled();
        QTest::keyClick(AboutBox->OKButton, Qt::Key_Return);
    });
    QCOMPARE(modal, static_cast<QWidget*>(AboutBox));
    QCOMPARE(quantityAfterTyping, QStringLiteral("1"));
    QVERIFY(resetEnabledAfterClick);

    // The same click once the box has closed does reach the main window, so
    // the path above would have delivered it.
    QVERIFY(QTest::qWaitForWindowActive(Main));
    ClickThroughWindow(reset);
    QTRY_COMPARE(quantity->text(), QString());
    QVERIFY(!reset->isEnabled());
}

void TestAboutBox::focusAfterClosing_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("focusAfter");
    QTest::newRow("all fields empty") << QStringList{"", "", "", "", ""} << "EditQuantity";
    QTest::newRow("only the volume kept") << QStringList{"", "", "", "", "5"} << "EditQuantity";
    QTest::newRow("all five filled") << QStringList{"1", "5", "60", "1.050", "5"} << "AboutButton";
}

void TestAboutBox::focusAfterClosing()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, focusAfter);
    const QStringList names{"EditQuantity", "EditAlpha", "EditTime", "EditGravity", "EditVolume"};
    for (int i = 0; i < names.size(); ++i) {
        auto* edit = Main->findChild<QLineEdit*>(names[i]);
        QVERIFY(edit);
        edit->clear();
        QTest::keyClicks(edit, fields[i]);
        QCOMPARE(edit->text(), fields[i]);
    }
    auto* about = Main->findChild<QPushButton*>(QStringLiteral("AboutButton"));
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowActive(Main));

    bool opened = false;
    QTimer::singleShot(0, AboutBox, [&] {
        QTRY_VERIFY(AboutBox->isVisible());
        opened = QTest::qWaitForWindowActive(AboutBox);
        QTest::keyClick(AboutBox->OKButton, Qt::Key_Return);
    });
    QTest::mouseClick(about, Qt::LeftButton);
    QVERIFY(opened);
    QVERIFY(!AboutBox->isVisible());

    // The main window is active again and the focus where the handler put it.
    QVERIFY(QTest::qWaitForWindowActive(Main));
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(Main));
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
}

QTEST_MAIN(TestAboutBox)
#include "tst_AboutBox.moc"
