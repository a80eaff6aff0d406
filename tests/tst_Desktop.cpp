// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// The application on a real X server (tests/x11-session runs it under Xvfb):
// what the desktop reads from its windows' properties, keys from a dead-key
// layout and the compose key sent through the X server by xdotool, and the
// About box's place once openbox has framed it, and the modal boxes kept on
// the screen under openbox.
#include "About.h"
#include "App.h"
#include "IBU_Calculator.h"
#include "StateAndWindows.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>

namespace {

QString Tool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// One property of a window as xprop prints it: the text between the quotes.
QString Property(WId window, const char* name)
{
    const QString line = Tool(QStringLiteral("xprop"),
                              {QStringLiteral("-id"), QString::number(window), QLatin1String(name)});
    const auto first = line.indexOf(u'"');
    const auto last = line.lastIndexOf(u'"');
    return first >= 0 && last > first ? line.mid(first + 1, last - first - 1) : line.trimmed();
}

bool WindowManagerRuns()
{
    return Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
        .contains(QStringLiteral("window id"));
}

xcb_connection_t* Connection()
{
    return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t Atom(const char* name)
{
    xcb_connection_t* c = Connection();
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The frame of a top-level window as the X server has it: the window's place
// on the root window, grown by the extents its window manager set on it.
QRect ServerFrame(xcb_window_t window)
{
    xcb_connection_t* c = Connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    xcb_translate_coordinates_reply_t* place
        = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, screen->root, 0, 0), nullptr);
    xcb_get_property_reply_t* extents = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, Atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4), nullptr);
    QRect frame;
    if (geometry && place && extents && xcb_get_property_value_length(extents) == 16) {
        const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(extents));  // left, right, top, bottom
        frame = QRect(place->dst_x - int(e[0]), place->dst_y - int(e[2]), geometry->width + int(e[0] + e[1]),
                      geometry->height + int(e[2] + e[3]));
    }
    std::free(geometry);
    std::free(place);
    std::free(extents);
    return frame;
}

// What the window manager tells one window: the extents of its frame (the
// property _NET_FRAME_EXTENTS), and then, in a configure of its own, where
// it put the window. A program that knows its frame only from the extents
// moves itself once they arrive, and the window manager answers that move
// with such a configure too.
class TFrameWatch : public QAbstractNativeEventFilter {
public:
    explicit TFrameWatch(xcb_window_t window) : Window(window), Extents(Atom("_NET_FRAME_EXTENTS"))
    {
        qApp->installNativeEventFilter(this);
    }
    ~TFrameWatch() override { qApp->removeNativeEventFilter(this); }
    TFrameWatch(const TFrameWatch&) = delete;
    TFrameWatch& operator=(const TFrameWatch&) = delete;

    // The extents have been told, and the window manager's last configure
    // since then put the window where the program now wants it.
    bool Confirms(QPoint wanted) const { return ExtentsTold && Reported && *Reported == wanted; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        constexpr std::uint8_t SentByAClient = 0x80;  // the window manager's, not the server's
        switch (event->response_type & ~SentByAClient) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (p->window == Window && p->atom == Extents && p->state == XCB_PROPERTY_NEW_VALUE)
                ExtentsTold = true;
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            // Sent by the window manager, in root coordinates.
            const auto* c = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (c->window == Window && ExtentsTold && (event->response_type & SentByAClient) != 0)
                Reported = QPoint(c->x, c->y);
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    xcb_window_t Window;
    xcb_atom_t Extents;
    bool ExtentsTold = false;
    std::optional<QPoint> Reported;
};

QString HexId(WId window)
{
    return QStringLiteral("0x") + QString::number(window, 16);
}

// The ICCCM state the window manager gave a window: Normal, Iconic or Withdrawn.
QString WmState(WId window)
{
    const QString text = Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                        QStringLiteral("WM_STATE")});
    return QRegularExpression(QStringLiteral("window state: (\\w+)")).match(text).captured(1);
}

// Whether the window is mapped and all its ancestors too, as xwininfo says.
bool Viewable(WId window)
{
    return Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)})
        .contains(QStringLiteral("Map State: IsViewable"));
}

// The window the window manager names as active on the root window.
QString ActiveWindow()
{
    const QString text = Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    return QRegularExpression(QStringLiteral("window id # (0x[0-9a-f]+)")).match(text).captured(1);
}

// Asks the window manager to minimize a window, as a minimize button does.
bool Minimize(WId window)
{
    return Tool(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(window)}).isEmpty();
}

// Asks the window manager to add a state to a window's _NET_WM_STATE, as a
// pager or a key binding does.
void AddNetWmState(WId window, const char* state)
{
    xcb_connection_t* c = Connection();
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    message.type = Atom("_NET_WM_STATE");
    message.data.data32[0] = 1;  // add
    message.data.data32[1] = Atom(state);
    message.data.data32[2] = XCB_ATOM_NONE;
    message.data.data32[3] = 2;  // from a pager or the user
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

// Opens the About box through its button, or the error box as an error
// escaping a handler does; returns when the box is closed.
void OpenBox(bool about)
{
    if (about)
        IBU_Calculator->AboutButton->click();
    else
        TApplication::ShowError(std::runtime_error("Floating point overflow"));
}

// Runs check once the modal box that open() shows is on the screen, then
// closes it; open() returns when the box is closed.
void WhileBoxIsOpen(const std::function<void()>& open, const std::function<void(QWidget* box)>& check)
{
    bool checked = false;
    QTimer::singleShot(0, qApp, [&] {
        QWidget* box = nullptr;
        if (QTest::qWaitFor([&] { return (box = QApplication::activeModalWidget()) != nullptr; }, 5000)
            && QTest::qWaitForWindowExposed(box, 5000)) {
            check(box);
            checked = true;
        }
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->done(QDialog::Accepted);
    });
    // Whatever check left behind, the box closes.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->done(QDialog::Rejected);
    });
    guard.start(30000);
    open();
    QVERIFY2(checked, "the box did not show");
}

}  // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void iconNameIsTheApplicationTitle_data();
    void iconNameIsTheApplicationTitle();
    void deadKeysAndComposeTypeNothingPastTheFilter_data();
    void deadKeysAndComposeTypeNothingPastTheFilter();
    void controlCharactersReachTheKeyPressHandler_data();
    void controlCharactersReachTheKeyPressHandler();
    void middleClickPastesTheSelectionCutToFiveCharacters();
    void aboutBoxIsCentredByItsFrame();
    void windowFollowsTheTextScale();
    void boxesOfferNeitherMinimizeNorMaximize_data();
    void boxesOfferNeitherMinimizeNorMaximize();
    void closingAboutRestoresTheMinimizedMainWindow();
    void boxStaysAtItsSizeWhenAskedForFullScreen_data();
    void boxStaysAtItsSizeWhenAskedForFullScreen();
    void minimizedBoxIsNotLost_data();
    void minimizedBoxIsNotLost();
};

void TestDesktop::initTestCase()
{
    QVERIFY(IBU_Calculator);
    QVERIFY(QTest::qWaitForWindowActive(IBU_Calculator));
}

void TestDesktop::iconNameIsTheApplicationTitle_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    // The title of the executable tst_Desktop: the first letter as it is, the
    // rest in lower case.
    QTest::newRow("WM_ICON_NAME") << "WM_ICON_NAME" << "tst_desktop";
    QTest::newRow("_NET_WM_ICON_NAME") << "_NET_WM_ICON_NAME" << "tst_desktop";
    QTest::newRow("caption WM_NAME unchanged") << "WM_NAME" << "HOPSUMW IBU Calculator";
    QTest::newRow("caption _NET_WM_NAME unchanged") << "_NET_WM_NAME" << "HOPSUMW IBU Calculator";
}

void TestDesktop::iconNameIsTheApplicationTitle()
{
    QFETCH(QString, property);
    QFETCH(QString, value);
    QCOMPARE(Property(IBU_Calculator->winId(), qPrintable(property)), value);
}

void TestDesktop::deadKeysAndComposeTypeNothingPastTheFilter_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("after");

    // The keyboard is US international: the apostrophe key is a dead acute;
    // right Alt is the compose key (Multi_key).
    QTest::newRow("dead acute, e") << QStringList{"dead_acute", "e"} << "1";
    QTest::newRow("dead acute, 5") << QStringList{"dead_acute", "5"} << "15";
    QTest::newRow("dead acute, space") << QStringList{"dead_acute", "space"} << "1";
    QTest::newRow("compose, apostrophe, e") << QStringList{"Multi_key", "apostrophe", "e"} << "1";
    // Qt's compose support on X11 composes whether or not the field takes
    // input methods, and commits the one half sign, which the filter drops.
    QTest::newRow("compose, 1, 2 gives a half sign") << QStringList{"Multi_key", "1", "2"} << "1";
    QTest::newRow("plain digits and point") << QStringList{"2", "period", "5"} << "12.5";
}

// EditQuantity holds "1" with the caret at its end; the keys go through the
// X server to the focused window.
void TestDesktop::deadKeysAndComposeTypeNothingPastTheFilter()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, after);

    QLineEdit* field = IBU_Calculator->EditQuantity;
    IBU_Calculator->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(IBU_Calculator));
    field->setFocus(Qt::OtherFocusReason);
    field->setText(QStringLiteral("1"));
    field->end(false);
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")};
    arguments += keys;
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    // The events are read while xdotool runs.
    QTRY_VERIFY_WITH_TIMEOUT(xdotool.state() == QProcess::NotRunning, 10000);
    QCOMPARE(xdotool.exitCode(), 0);
    QTest::qWait(300);
    QCOMPARE(field->text(), after);
}

void TestDesktop::controlCharactersReachTheKeyPressHandler_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("handled");
    // xdotool's names for the keys. On the session's international layout
    // Shift+6 is a dead circumflex, so ^ is asked for by its own name, which
    // xdotool types on a key of its choosing.
    QTest::newRow("Ctrl+[") << "ctrl+bracketleft" << true;
    QTest::newRow("Ctrl+\\") << "ctrl+backslash" << true;
    QTest::newRow("Ctrl+]") << "ctrl+bracketright" << true;
    QTest::newRow("Ctrl+^") << "ctrl+asciicircum" << true;
    QTest::newRow("Ctrl+Shift+minus for Ctrl+_") << "ctrl+shift+minus" << true;
    QTest::newRow("Ctrl+Space") << "ctrl+space" << true;
    // X11 types a control character for Ctrl+6 as well; the U.S. keyboard
    // types none, so no handler runs.
    QTest::newRow("Ctrl+6") << "ctrl+6" << false;
}

// After a Calculate (Calculate disabled, the volume kept) the four other
// fields are filled again without typing; a key that reaches a KeyPress
// handler then enables Calculate, as a typed character does, and its
// character is discarded. The keys go through the X server.
void TestDesktop::controlCharactersReachTheKeyPressHandler()
{
    QFETCH(QString, keys);
    QFETCH(bool, handled);
    IBU_Calculator->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(IBU_Calculator));
    QLineEdit* const fields[] = {IBU_Calculator->EditQuantity, IBU_Calculator->EditAlpha, IBU_Calculator->EditTime,
                                 IBU_Calculator->EditGravity, IBU_Calculator->EditVolume};
    const QStringList texts{"1", "5", "60", "1.050", "5"};
    for (int i = 0; i < 5; ++i)
        fields[i]->setText(texts[i]);
    IBU_Calculator->CalculateButton->click();
    QVERIFY(!IBU_Calculator->CalculateButton->isEnabled());
    for (int i = 0; i < 4; ++i)
        fields[i]->setText(texts[i]);
    QLineEdit* field = IBU_Calculator->EditGravity;
    field->setFocus(Qt::OtherFocusReason);
    field->end(false);
    QCOMPARE(Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}), QString());
    QTest::qWait(300);
    QCOMPARE(IBU_Calculator->CalculateButton->isEnabled(), handled);
    QCOMPARE(field->text(), QStringLiteral("1.050"));
}

// A middle click pastes the X11 selection past the key filter, like
// Shift+Insert, cut to the field's five characters.
void TestDesktop::middleClickPastesTheSelectionCutToFiveCharacters()
{
    QLineEdit* field = IBU_Calculator->EditTime;
    field->clear();
    QApplication::clipboard()->setText(QStringLiteral("2E38x9"), QClipboard::Selection);
    // xdotool speaks the X server's pixels, Qt's device pixel ratio apart.
    const QPoint centre = field->mapToGlobal(field->rect().center()) * field->devicePixelRatioF();
    QCOMPARE(Tool(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                   QStringLiteral("click"), QStringLiteral("2")}),
             QString());
    QTRY_COMPARE_WITH_TIMEOUT(field->text(), QStringLiteral("2E38x"), 3000);
}

// Under a window manager the box's outer frame, title bar included, is
// centred on the screen the first time it is shown. The frame is measured on
// the X server once the window manager has told the box its extents and has
// answered, with a configure, the move the box made on learning them.
void TestDesktop::aboutBoxIsCentredByItsFrame()
{
    if (!WindowManagerRuns()) {
        if (qEnvironmentVariableIsSet("HOPSUMW_X11_WM"))
            QFAIL("the session's window manager is not running");
        QSKIP("no window manager to frame the box");
    }
    const auto window = xcb_window_t(AboutBox->winId());
    TFrameWatch watch(window);
    bool confirmed = false;
    QRect frame;
    QMargins margins;
    QTimer::singleShot(0, AboutBox, [&] {
        confirmed = QTest::qWaitFor([&] { return watch.Confirms(AboutBox->geometry().topLeft()); }, 10000);
        frame = ServerFrame(window);
        margins = AboutBox->windowHandle()->frameMargins();
        AboutBox->OKButton->click();
    });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, AboutBox, [] { AboutBox->done(-1); });
    guard.start(20000);
    QCOMPARE(AboutBox->exec(), int(QDialog::Accepted));
    const QPoint screenCentre = AboutBox->screen()->geometry().center();
    const QPoint offset = frame.center() - screenCentre;
    const QString place = QStringLiteral("frame %1,%2 %3x%4 is off the centre by %5,%6")
                              .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                              .arg(offset.x()).arg(offset.y());
    QVERIFY2(confirmed, qPrintable(QStringLiteral("the window manager told no frame, or did not answer "
                                                  "the box's move; ") + place));
    QVERIFY2(margins.top() > margins.bottom(), "the box has no title bar");
    QVERIFY2(offset.isNull(), qPrintable(place));
}

// The window's outer frame on the X server, in its pixels, at the desktop's
// text scale (HOPSUMW_TEST_XFT_DPI, the Xft.dpi the session set) on the
// session's screen (HOPSUMW_TEST_SCREEN, 1024 x 768 unless the session chose
// another; HOPSUMW_TEST_PANEL_TOP when openbox keeps that many pixels at its
// top free, as for a panel): at 100,44 and 520 x 375 at 96 DPI, the size grown once by the
// ratio of the text height to 16 px and the place not at all, whether Qt
// scales by a device pixel ratio or the window scales its controls itself.
// At 110 DPI the text is 18 px high, and 18/16 is not 110/96. A frame that
// would run past the screen's available area moves up and left just enough
// to fit, one under the panel moves down below it, and one wider or higher
// than the area starts at its edge and is cut to it. Under a
// window manager the frame is the one it announces around the window;
// without one the window is its own frame.
void TestDesktop::windowFollowsTheTextScale()
{
    const int dpi = qEnvironmentVariableIsSet("HOPSUMW_TEST_XFT_DPI")
        ? qEnvironmentVariableIntValue("HOPSUMW_TEST_XFT_DPI")
        : 96;
    const QString screen = qEnvironmentVariableIsSet("HOPSUMW_TEST_SCREEN")
        ? qEnvironmentVariable("HOPSUMW_TEST_SCREEN")
        : QStringLiteral("1024x768");
    const QHash<QString, QString> frames{
        {QStringLiteral("96 1024x768"), QStringLiteral("100,44 520x375")},
        {QStringLiteral("110 1024x768"), QStringLiteral("100,44 585x422")},
        {QStringLiteral("120 1024x768"), QStringLiteral("100,44 650x469")},
        {QStringLiteral("144 1024x768"), QStringLiteral("100,44 780x563")},
        // 1040 x 750 at 100,44 would end at 1140,794: as wide as the screen, 18 px up.
        {QStringLiteral("192 1024x768"), QStringLiteral("0,18 1024x750")},
        // 780 x 563 at 100,44 would end at 880,607: 80 px left, 7 px up.
        {QStringLiteral("144 800x600"), QStringLiteral("20,37 780x563")},
        // 850 px are 566.67 of Qt's at a ratio of 1.5, which it rounds to 567,
        // 850.5 px: the frame still ends on the screen's last pixel.
        {QStringLiteral("144 850x600"), QStringLiteral("70,37 780x563")},
        // 1040 x 750 is larger than the screen both ways.
        {QStringLiteral("192 800x600"), QStringLiteral("0,0 800x600")},
        // The available area is 1024 x 708 at 0,60.
        {QStringLiteral("144 1024x768 panel 60"), QStringLiteral("100,60 780x563")},
        {QStringLiteral("192 1024x768 panel 60"), QStringLiteral("0,60 1024x708")}};
    QString run = QStringLiteral("%1 %2").arg(dpi).arg(screen);
    if (qEnvironmentVariableIsSet("HOPSUMW_TEST_PANEL_TOP"))
        run += QStringLiteral(" panel ") + qEnvironmentVariable("HOPSUMW_TEST_PANEL_TOP");
    QVERIFY2(frames.contains(run), qPrintable(QStringLiteral("no frame for %1").arg(run)));
    const QString root = Tool(QStringLiteral("xwininfo"), {QStringLiteral("-root")});
    QCOMPARE(QRegularExpression(QStringLiteral("-geometry (\\d+x\\d+)")).match(root).captured(1), screen);
    const bool framed = WindowManagerRuns();
    const QString window = QString::number(IBU_Calculator->winId());
    auto outerFrame = [&] {
        const QString info = Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
        auto number = [&info](const char* field) {
            const QRegularExpression pattern(QLatin1String(field) + QStringLiteral(":\\s+(-?\\d+)"));
            return pattern.match(info).captured(1).toInt();
        };
        QMargins frame;
        if (framed) {
            // _NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom
            const QRegularExpression pattern(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
            const QRegularExpressionMatch extents = pattern.match(
                Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")}));
            if (!extents.hasMatch())
                return QStringLiteral("no frame extents");
            frame = QMargins(extents.captured(1).toInt(), extents.captured(3).toInt(),
                             extents.captured(2).toInt(), extents.captured(4).toInt());
        }
        return QStringLiteral("%1,%2 %3x%4")
            .arg(number("Absolute upper-left X") - frame.left())
            .arg(number("Absolute upper-left Y") - frame.top())
            .arg(number("Width") + frame.left() + frame.right())
            .arg(number("Height") + frame.top() + frame.bottom());
    };
    QTRY_COMPARE_WITH_TIMEOUT(outerFrame(), frames.value(run), 5000);
}

void TestDesktop::boxesOfferNeitherMinimizeNorMaximize_data()
{
    QTest::addColumn<bool>("about");
    QTest::newRow("About box") << true;
    QTest::newRow("error box") << false;
}

// What the open box asks of the window manager, read back from the X server:
// the Motif hints allow moving and closing only (functions 0x24) and draw a
// border, a title and a window menu (decorations 0x1a); the box is a dialog
// transient for the main window. Openbox then offers no maximizing.
void TestDesktop::boxesOfferNeitherMinimizeNorMaximize()
{
    QFETCH(bool, about);
    if (!WindowManagerRuns())
        QSKIP("no window manager to ask");
    IBU_Calculator->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(IBU_Calculator));
    QString hints, type, transientFor, actions;
    WhileBoxIsOpen(
        [about] { OpenBox(about); },
        [&](QWidget* box) {
            const QStringList id{QStringLiteral("-id"), QString::number(box->winId())};
            auto value = [&id](const char* property) {
                const QString line = Tool(QStringLiteral("xprop"), id + QStringList{QLatin1String(property)});
                return line.section(QStringLiteral(" = "), 1).section(QStringLiteral("# "), -1).trimmed();
            };
            hints = value("_MOTIF_WM_HINTS");
            type = value("_NET_WM_WINDOW_TYPE");
            transientFor = Tool(QStringLiteral("xprop"), id + QStringList{QStringLiteral("WM_TRANSIENT_FOR")})
                               .section(QStringLiteral("# "), -1).trimmed();
            actions = value("_NET_WM_ALLOWED_ACTIONS");
        });
    QCOMPARE(hints, QStringLiteral("0x3, 0x24, 0x1a, 0x0, 0x0"));
    QVERIFY2(type.startsWith(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG")), qPrintable(type));
    QCOMPARE(transientFor, HexId(IBU_Calculator->winId()));
    QVERIFY2(actions.contains(QStringLiteral("_NET_WM_ACTION_CLOSE")), qPrintable(actions));
    QVERIFY2(!actions.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE")), qPrintable(actions));
}

// The main window minimized through the window manager while the About box
// is open: once the box is closed, the main window is back on the screen,
// in the normal state, and active.
void TestDesktop::closingAboutRestoresTheMinimizedMainWindow()
{
    if (!WindowManagerRuns())
        QSKIP("no window manager to minimize a window");
    IBU_Calculator->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(IBU_Calculator));
    const WId main = IBU_Calculator->winId();
    QString stateWhileOpen;
    WhileBoxIsOpen([] { IBU_Calculator->AboutButton->click(); },
                   [&](QWidget*) {
                       QVERIFY(Minimize(main));
                       (void)QTest::qWaitFor([&] { return WmState(main) == QLatin1String("Iconic"); }, 5000);
                       stateWhileOpen = WmState(main);
                   });
    QCOMPARE(stateWhileOpen, QStringLiteral("Iconic"));
    QTRY_COMPARE_WITH_TIMEOUT(WmState(main), QStringLiteral("Normal"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(Viewable(main), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), HexId(main), 5000);
    QVERIFY(QTest::qWaitForWindowActive(IBU_Calculator));
    QVERIFY(!IBU_Calculator->isMinimized());
}

void TestDesktop::boxStaysAtItsSizeWhenAskedForFullScreen_data()
{
    boxesOfferNeitherMinimizeNorMaximize_data();
}

// A box asked to fill the screen through the window manager, as a pager or a
// key binding would (openbox offers full screen to every dialog): a second
// later it has its own size again, on the X server, and no such state.
// Maximizing, which openbox does not offer for these boxes, is looked at
// through the allowed actions above.
void TestDesktop::boxStaysAtItsSizeWhenAskedForFullScreen()
{
    QFETCH(bool, about);
    if (!WindowManagerRuns())
        QSKIP("no window manager to ask");
    IBU_Calculator->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(IBU_Calculator));
    QString before, after, states;
    WhileBoxIsOpen([about] { OpenBox(about); },
                   [&](QWidget* box) {
                       const auto id = xcb_window_t(box->winId());
                       auto size = [id] {
                           xcb_connection_t* c = Connection();
                           xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
                           const QString text = g ? QStringLiteral("%1x%2").arg(g->width).arg(g->height) : QString();
                           std::free(g);
                           return text;
                       };
                       before = size();
                       AddNetWmState(box->winId(), "_NET_WM_STATE_FULLSCREEN");
                       QTest::qWait(1000);
                       after = size();
                       states = Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(box->winId()),
                                                               QStringLiteral("_NET_WM_STATE")});
                   });
    QVERIFY(!before.isEmpty());
    QCOMPARE(after, before);
    QVERIFY2(!states.contains(QLatin1String("_NET_WM_STATE_FULLSCREEN")), qPrintable(states));
}

void TestDesktop::minimizedBoxIsNotLost_data()
{
    boxesOfferNeitherMinimizeNorMaximize_data();
}

// A box minimized through the window manager: the program never sits with
// the main window on the screen, disabled, and the box out of sight. Either
// the box comes back, or the main window goes with it, and then bringing the
// main window back brings the box back too.
void TestDesktop::minimizedBoxIsNotLost()
{
    QFETCH(bool, about);
    if (!WindowManagerRuns())
        QSKIP("no window manager to minimize a window");
    IBU_Calculator->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(IBU_Calculator));
    const WId main = IBU_Calculator->winId();
    QStringList seen;
    bool boxBack = false;
    WhileBoxIsOpen([about] { OpenBox(about); },
                   [&](QWidget* box) {
                       const WId boxId = box->winId();
                       QVERIFY(Minimize(boxId));
                       // Looked at for two seconds, long after the window
                       // manager and the program have answered.
                       QElapsedTimer clock;
                       clock.start();
                       while (clock.elapsed() < 2000) {
                           QTest::qWait(100);
                           const QString pair = QStringLiteral("main %1, box %2")
                                                    .arg(Viewable(main) ? "shown" : "hidden",
                                                         Viewable(boxId) ? "shown" : "hidden");
                           if (seen.isEmpty() || seen.last() != pair)
                               seen << pair;
                       }
                       if (!Viewable(main))
                           Tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(main)});
                       boxBack = QTest::qWaitFor([&] { return Viewable(boxId) && Viewable(main); }, 5000);
                   });
    qInfo("after the box was minimized: %s", qPrintable(seen.join(QStringLiteral("; "))));
    QVERIFY2(!seen.isEmpty() && seen.last() != QStringLiteral("main shown, box hidden"),
             qPrintable(seen.join(QStringLiteral("; "))));
    QVERIFY2(boxBack, qPrintable(seen.join(QStringLiteral("; "))));
}

int main(int argc, char* argv[])
{
    TApplication app(argc, argv);
    TApplication::CreateForms();
    TApplication::ShowMainForm();
    TestDesktop test;
    const int status = QTest::qExec(&test, argc, argv);
    TApplication::DestroyForms();
    return status;
}

#include "tst_Desktop.moc"
