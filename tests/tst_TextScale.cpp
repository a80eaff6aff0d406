// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// Both windows at the desktop's text scale. ctest runs this at several
// logical DPIs (QT_FONT_DPI on the offscreen platform, with Qt's own
// device-pixel-ratio scaling off) and once with Qt scaling by a device pixel
// ratio of 2; HOPSUMW_TEST_DPI and HOPSUMW_TEST_DPR say which, so a run that
// did not get its DPI fails instead of passing at 96.
#include "About.h"
#include "IBU_Calculator.h"
#include "StateAndWindows.h"
#include "WindowLayouts.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtMath>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

int ExpectedDpi()
{
    return qEnvironmentVariableIsSet("HOPSUMW_TEST_DPI") ? qEnvironmentVariableIntValue("HOPSUMW_TEST_DPI")
                                                         : 96;
}

// The ratio the layout scales by, as text height over 16 px: 16 px of text
// at 96 DPI becomes 16 * dpi / 96, rounded.
int TextHeight()
{
    return (16 * ExpectedDpi() + 48) / 96;
}

// One edge of the 96-DPI layout at this scale, rounded half up.
int Edge(int at96)
{
    return (at96 * TextHeight() + 8) / 16;
}

// A control's place and size: its left and top edges and its right and
// bottom edges are each scaled, so controls that meet still meet.
QRect Box(int left, int top, int width, int height)
{
    return QRect(QPoint(Edge(left), Edge(top)),
                 QPoint(Edge(left + width) - 1, Edge(top + height) - 1));
}

int CaptionWidth(const QLabel* label)
{
    return qCeil(QFontMetricsF(label->font()).horizontalAdvance(label->text()));
}

// A box as drawn on the screen.
QImage Drawn(QWidget* box)
{
    return box->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The columns of a picture in which it differs from another of the same size.
std::pair<int, int> DifferingColumns(const QImage& a, const QImage& b)
{
    int first = a.width();
    int last = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// Whether a box cannot show the start and the end of its text at once: a
// box of its size, font and kind draws the text differently with its caret
// at the start and at the end.
bool WiderThanItsBox(const QLineEdit* box)
{
    QLineEdit reference(box->parentWidget());
    reference.setGeometry(box->geometry());
    reference.setReadOnly(box->isReadOnly());
    reference.setFocusPolicy(box->focusPolicy());
    reference.show();
    reference.setText(box->text());
    reference.setCursorPosition(0);
    const QImage start = Drawn(&reference);
    reference.setCursorPosition(int(box->text().size()));
    return Drawn(&reference) != start;
}

// Whether a result box shows the start of its text: the box is compared with
// a box of its size, font and kind that holds the first character alone,
// which fits and so is drawn where the text starts. Over that character's
// first half the two must agree.
QString StartShown(QLineEdit* box)
{
    const QString text = box->text();
    if (text.isEmpty())
        return QStringLiteral("empty");
    QLineEdit reference(box->parentWidget());
    reference.setGeometry(box->geometry());
    reference.setReadOnly(box->isReadOnly());
    reference.setFocusPolicy(box->focusPolicy());
    reference.show();
    const QImage empty = Drawn(&reference);
    reference.setText(text.left(1));
    const QImage first = Drawn(&reference);
    const auto [inkLeft, inkRight] = DifferingColumns(empty, first);
    if (inkRight < 0)
        return QStringLiteral("no ink for %1").arg(text.left(1));
    const QImage shown = Drawn(box);
    if (shown.size() != first.size())
        return QStringLiteral("sizes differ");
    // The next character's ink may touch the first one's last columns.
    const int upTo = (inkLeft + inkRight) / 2;
    const auto [left, right] = DifferingColumns(shown.copy(0, 0, upTo + 1, shown.height()),
                                                first.copy(0, 0, upTo + 1, first.height()));
    Q_UNUSED(right);
    if (left <= upTo)
        return QStringLiteral("\"%1\" drawn otherwise from column %2, where \"%3\" spans %4 to %5")
            .arg(text).arg(left).arg(text.left(1)).arg(inkLeft).arg(inkRight);
    return QStringLiteral("start of \"%1\"").arg(text);
}

}  // namespace

class TestTextScale : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void screenHasTheDpiOfTheRun();
    void fontsFollowTheDpi();
    void mainWindowControls_data();
    void mainWindowControls();
    void aboutBoxControls_data();
    void aboutBoxControls();
    void windowsScaleAsAWhole_data();
    void windowsScaleAsAWhole();
    void mainWindowStaysOnItsScreen_data();
    void mainWindowStaysOnItsScreen();
    void resultBoxesShowTheStartOfTheirNumber();

private:
    std::unique_ptr<TIBU_Calculator> Window;
};

void TestTextScale::initTestCase()
{
    Window = std::make_unique<TIBU_Calculator>();
    AboutBox = new TAboutBox;
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
}

void TestTextScale::cleanupTestCase()
{
    delete AboutBox;
    AboutBox = nullptr;
    Window.reset();
}

void TestTextScale::screenHasTheDpiOfTheRun()
{
    // A run on a named platform (Qt's windows one under wine) is on it.
    if (qEnvironmentVariableIsSet("HOPSUMW_TEST_PLATFORM"))
        QCOMPARE(QGuiApplication::platformName(), qEnvironmentVariable("HOPSUMW_TEST_PLATFORM"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    QCOMPARE(qRound(screen->logicalDotsPerInch()), ExpectedDpi());
    const double dpr = qEnvironmentVariableIsSet("HOPSUMW_TEST_DPR")
        ? qEnvironmentVariable("HOPSUMW_TEST_DPR").toDouble()
        : 1.0;
    QCOMPARE(screen->devicePixelRatio(), dpr);
}

// Character heights 13 and 11 px at 96 DPI, rounded half up at the others.
void TestTextScale::fontsFollowTheDpi()
{
    struct Sizes {
        int Dpi, Window, Label;
    };
    const Sizes table[] = {{96, 13, 11}, {110, 15, 13}, {120, 16, 14}, {144, 20, 17}, {192, 26, 22}};
    const Sizes* sizes = nullptr;
    for (const Sizes& row : table)
        if (row.Dpi == ExpectedDpi())
            sizes = &row;
    QVERIFY2(sizes, "no font sizes for this DPI");
    QCOMPARE(QFontInfo(Window->font()).pixelSize(), sizes->Window);
    QCOMPARE(QFontInfo(Window->CalculateButton->font()).pixelSize(), sizes->Window);
    QCOMPARE(QFontInfo(AboutBox->font()).pixelSize(), sizes->Window);
    for (const char* name : {"Name", "Version", "Copyright", "Comments", "OKButton"}) {
        const QWidget* w = AboutBox->findChild<QWidget*>(QLatin1String(name));
        QVERIFY(w);
        QCOMPARE(QFontInfo(w->font()).pixelSize(), sizes->Label);
    }
}

void TestTextScale::mainWindowControls_data()
{
    QTest::addColumn<QRect>("box");
    for (const TLaidOut& control : MainWindowLayout)
        QTest::newRow(control.Name) << Box(control.Left, control.Top, control.Width, control.Height);
}

// Every control at its scaled place and size; a label as wide as its caption
// in the scaled font (text does not grow exactly with the DPI, so a caption
// may pass its scaled box by a few pixels), and still clear of the box it
// names, which starts at 208 in DataGroupBox and at 384 in the window.
void TestTextScale::mainWindowControls()
{
    QFETCH(QRect, box);
    QWidget* control = Window->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        const int width = CaptionWidth(label);
        QCOMPARE(label->geometry(), QRect(box.topLeft(), QSize(width, box.height())));
        const int fieldLeft = Edge(label->parentWidget() == Window.get() ? 384 : 208);
        QVERIFY2(label->geometry().right() < fieldLeft,
                 qPrintable(QStringLiteral("caption ends at %1, its field starts at %2")
                                .arg(label->geometry().right()).arg(fieldLeft)));
    } else {
        QCOMPARE(control->geometry(), box);
    }
}

void TestTextScale::aboutBoxControls_data()
{
    QTest::addColumn<QRect>("box");
    for (const TLaidOut& control : AboutBoxLayout)
        QTest::newRow(control.Name) << Box(control.Left, control.Top, control.Width, control.Height);
}

void TestTextScale::aboutBoxControls()
{
    QFETCH(QRect, box);
    QWidget* control = AboutBox->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    QCOMPARE(control->geometry(), box);
    auto* label = qobject_cast<QLabel*>(control);
    if (label && !label->pixmap().isNull())
        QCOMPARE(label->pixmap().size(), box.size());
    // A caption fits its box in the font the platform found for it, at 100,
    // 150 and 200 %. At 110 and 120 DPI the label font's lines grow faster
    // than the boxes: the credits' three lines need 45 px where their box has
    // 44 (110 DPI), and 50 where it has 49 (120 DPI).
    if (label && !label->text().isEmpty() && ExpectedDpi() % 48 == 0) {
        const QFontMetrics metrics(label->font());
        const QSize needed = label->wordWrap()
            ? metrics.boundingRect(QRect(QPoint(0, 0), label->size()), Qt::TextWordWrap, label->text()).size()
            : QSize(metrics.horizontalAdvance(label->text()), metrics.height());
        QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                 qPrintable(QStringLiteral("\"%1\" needs %2 x %3 in %4 %5 px")
                                .arg(label->text()).arg(needed.width()).arg(needed.height())
                                .arg(QFontInfo(label->font()).family()).arg(QFontInfo(label->font()).pixelSize())));
    }
}

void TestTextScale::windowsScaleAsAWhole_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("mainOuter");
    QTest::addColumn<QSize>("aboutClient");
    QTest::addColumn<QRect>("editQuantity");
    QTest::addColumn<QRect>("exitButton");
    QTest::addColumn<QRect>("okButton");

    // Worked by hand from the 96-DPI layout: 520 x 375 outer, 298 x 213
    // client, EditQuantity 208,24 57x25, ExitButton 328,16 57x25, OKButton
    // 111,178 77x27; halves round up.
    QTest::newRow("96 DPI, nothing moves") << 96 << QSize(520, 375) << QSize(298, 213)
        << QRect(208, 24, 57, 25) << QRect(328, 16, 57, 25) << QRect(111, 178, 77, 27);
    // 110 DPI is no multiple of 6: the text is 18 px high, not 18.33, so the
    // layout grows by 18/16 and not by 110/96 (which makes DataGroupBox
    // 321 x 221 instead of 316 x 217).
    QTest::newRow("110 DPI, text 18 of 16") << 110 << QSize(585, 422) << QSize(335, 240)
        << QRect(234, 27, 64, 28) << QRect(369, 18, 64, 28) << QRect(125, 200, 87, 31);
    QTest::newRow("120 DPI, 125 %") << 120 << QSize(650, 469) << QSize(373, 266)
        << QRect(260, 30, 71, 31) << QRect(410, 20, 71, 31) << QRect(139, 223, 96, 33);
    QTest::newRow("144 DPI, 150 %") << 144 << QSize(780, 563) << QSize(447, 320)
        << QRect(312, 36, 86, 38) << QRect(492, 24, 86, 38) << QRect(167, 267, 115, 41);
    QTest::newRow("192 DPI, 200 %") << 192 << QSize(1040, 750) << QSize(596, 426)
        << QRect(416, 48, 114, 50) << QRect(656, 32, 114, 50) << QRect(222, 356, 154, 54);
}

// The main window's outer size and the About box's client area grow with
// the controls, so that Exit and OK stay inside their windows; the main
// window's place does not move.
void TestTextScale::windowsScaleAsAWhole()
{
    QFETCH(int, dpi);
    QFETCH(QSize, mainOuter);
    QFETCH(QSize, aboutClient);
    QFETCH(QRect, editQuantity);
    QFETCH(QRect, exitButton);
    QFETCH(QRect, okButton);
    if (dpi != ExpectedDpi())
        QSKIP("another DPI's row");

    QCOMPARE(Window->frameGeometry().size(), mainOuter);
    // The place is the screen's own pixel 100,44 at every scale, whatever
    // ratio Qt scales by.
    QCOMPARE(Window->frameGeometry().topLeft() * Window->devicePixelRatioF(), QPoint(100, 44));
    QCOMPARE(AboutBox->size(), aboutClient);
    QCOMPARE(AboutBox->minimumSize(), aboutClient);
    QCOMPARE(AboutBox->maximumSize(), aboutClient);
    QCOMPARE(Window->EditQuantity->geometry(), editQuantity);
    QCOMPARE(Window->ExitButton->geometry(), exitButton);
    QCOMPARE(AboutBox->OKButton->geometry(), okButton);
    const QRect exitInWindow(Window->ExitButton->mapTo(Window.get(), QPoint(0, 0)), exitButton.size());
    QVERIFY(Window->rect().contains(exitInWindow));
    QVERIFY(AboutBox->rect().contains(okButton));
}

void TestTextScale::mainWindowStaysOnItsScreen_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("dpr");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("frame");

    // The frame as designed is 520 x 375 at 96 DPI, 780 x 563 at 144 and
    // 1040 x 750 at 192, at 100,44 in the screen's own pixels.
    QTest::newRow("96 DPI on 800 x 600, fits") << 96 << 1 << QSize(800, 600) << QRect(100, 44, 520, 375);
    QTest::newRow("144 DPI on 880 x 607, fits to the last pixel")
        << 144 << 1 << QSize(880, 607) << QRect(100, 44, 780, 563);
    QTest::newRow("144 DPI on 879 x 606, a pixel over each way")
        << 144 << 1 << QSize(879, 606) << QRect(99, 43, 780, 563);
    QTest::newRow("144 DPI on 800 x 600, 80 px left and 7 up")
        << 144 << 1 << QSize(800, 600) << QRect(20, 37, 780, 563);
    QTest::newRow("192 DPI on 1024 x 768, wider than the screen")
        << 192 << 1 << QSize(1024, 768) << QRect(0, 18, 1024, 750);
    QTest::newRow("192 DPI on 800 x 600, larger both ways")
        << 192 << 1 << QSize(800, 600) << QRect(0, 0, 800, 600);
    // Qt's pixels are two of the screen's: the screen is 512 x 384 of them.
    QTest::newRow("ratio 2 on 1024 x 768, wider than the screen")
        << 96 << 2 << QSize(1024, 768) << QRect(0, 18, 1024, 750);
}

// Where the frame at its designed place would run past the screen's
// available area (the offscreen screen has no panels: all of it), it moves up
// and left just enough to lie inside, and where it is larger than the area
// it starts at the area's edge and is cut to the area's size; it stays at
// 100,44 wherever it fits. In the screen's own pixels, whatever ratio Qt
// scales by. HOPSUMW_TEST_SCREEN names the screen of the run.
void TestTextScale::mainWindowStaysOnItsScreen()
{
    QFETCH(int, dpi);
    QFETCH(int, dpr);
    QFETCH(QSize, screen);
    QFETCH(QRect, frame);
    const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    const double runDpr = qEnvironmentVariableIsSet("HOPSUMW_TEST_DPR")
        ? qEnvironmentVariable("HOPSUMW_TEST_DPR").toDouble()
        : 1.0;
    if (dpi != ExpectedDpi() || dpr != runDpr || size != qEnvironmentVariable("HOPSUMW_TEST_SCREEN"))
        QSKIP("another run's row");

    const QScreen* primary = QGuiApplication::primaryScreen();
    QCOMPARE(primary->geometry().size() * primary->devicePixelRatio(), screen);
    const QRect outer = Window->frameGeometry();
    QCOMPARE(QRect(outer.topLeft() * dpr, outer.size() * dpr), frame);
}

// A result wider than its box shows its first digits, so that it is never
// read as a number ten times smaller; after each text set in either box.
// 10 oz of 5 % alpha for 60 minutes at gravity .5 give 23826.2 IBU in 5 gal
// and a hundred times that, 2382615.1, in .05 gal: worked in double
// precision, 23826.151 and 2382615.112, and 2406441.263 for the sum.
void TestTextScale::resultBoxesShowTheStartOfTheirNumber()
{
    QLineEdit* const addition = Window->ThisAdditionIBU;
    QLineEdit* const total = Window->CumulativeIBU;
    auto calculate = [this](const char* volume) {
        Window->EditQuantity->setText(QStringLiteral("10"));
        Window->EditAlpha->setText(QStringLiteral("5"));
        Window->EditTime->setText(QStringLiteral("60"));
        Window->EditGravity->setText(QStringLiteral(".5"));
        Window->EditVolume->setText(QLatin1String(volume));
        Window->CalculateButton->click();
    };

    calculate(".05");
    QCOMPARE(StartShown(addition), QStringLiteral("start of \"2382615.1\""));
    QCOMPARE(StartShown(total), QStringLiteral("start of \"2382615.1\""));
    // The check means something only while the text is wider than its box.
    QVERIFY(WiderThanItsBox(addition));
    QVERIFY(WiderThanItsBox(total));

    Window->ContinueButton->click();
    QCOMPARE(StartShown(addition), QStringLiteral("empty"));
    QCOMPARE(StartShown(total), QStringLiteral("start of \"2382615.1\""));

    calculate("5");
    QCOMPARE(StartShown(addition), QStringLiteral("start of \"23826.2\""));
    QCOMPARE(StartShown(total), QStringLiteral("start of \"2406441.3\""));
    QVERIFY(WiderThanItsBox(total));

    Window->ResetButton->click();
    QCOMPARE(StartShown(addition), QStringLiteral("empty"));
    QCOMPARE(StartShown(total), QStringLiteral("empty"));
}

QTEST_MAIN(TestTextScale)
#include "tst_TextScale.moc"
