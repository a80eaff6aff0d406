// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "Browser.h"

#ifdef Q_OS_WASM
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

using emscripten::val;

namespace {

// Where the page puts the font before the program starts (see index.html).
constexpr char PageFontFile[] = "/hopsumw/LiberationSans-Bold.ttf";

// The field a Shift+Insert pastes into, while the browser reads its clipboard.
QPointer<QLineEdit> PasteTarget;

void PasteText(const QString& text)
{
    QLineEdit* field = PasteTarget;
    PasteTarget = nullptr;
    if (field && field->isEnabled() && !field->isReadOnly())
        field->insert(text);
}

// The browser's answers to the clipboard read: the text, or a refusal, upon
// which the program's own clipboard is pasted, as Shift+Insert does on the
// desktop.
void ClipboardText(val text)
{
    PasteText(text.isString() ? QString::fromStdString(text.as<std::string>()) : QString());
}

void ClipboardRefused(val)
{
    PasteText(QApplication::clipboard()->text());
}

// Text an on-screen keyboard typed into the page's input element: each
// character reaches the focused field as the key that types it would.
void TypeText(const std::string& text)
{
    for (const QChar character : QString::fromStdString(text)) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(focus, &press);
        QCoreApplication::sendEvent(focus, &release);
    }
}

// The on-screen keyboard's backspace, which it may send as text editing
// rather than as a key.
void TypeBackspace()
{
    if (QWidget* focus = QApplication::focusWidget()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
        QCoreApplication::sendEvent(focus, &press);
        QCoreApplication::sendEvent(focus, &release);
    }
}

// Asks the page for the on-screen keyboard while a number field has the
// focus, at the field's place, and lets it go otherwise.
void FollowFocusWithKeyboard(QWidget*, QWidget* now)
{
    const val keyboard = val::global("window")["hopsumwKeyboard"];
    if (keyboard.isUndefined())
        return;
    const auto* field = qobject_cast<const QLineEdit*>(now);
    if (field && !field->isReadOnly()) {
        const QPoint place = field->mapToGlobal(QPoint(0, 0));
        keyboard(true, place.x(), place.y(), field->width(), field->height());
    } else {
        keyboard(false, 0, 0, 0, 0);
    }
}

QJsonObject Rect(const QRect& rect)
{
    return {{QStringLiteral("x"), rect.x()},
            {QStringLiteral("y"), rect.y()},
            {QStringLiteral("w"), rect.width()},
            {QStringLiteral("h"), rect.height()}};
}

QString Name(const QWidget* widget)
{
    return widget ? widget->objectName() : QString();
}

// One named widget: its place within its parent and on the screen, its text
// and the room its text needs in its own font.
QJsonObject Describe(const QWidget* widget)
{
    QJsonObject item{
        {QStringLiteral("class"), QString::fromLatin1(widget->metaObject()->className())},
        {QStringLiteral("parent"), Name(widget->parentWidget())},
        {QStringLiteral("geometry"), Rect(widget->geometry())},
        {QStringLiteral("global"), Rect(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()))},
        {QStringLiteral("visible"), widget->isVisible()},
        {QStringLiteral("enabled"), widget->isEnabled()},
        {QStringLiteral("family"), QFontInfo(widget->font()).family()},
        {QStringLiteral("pixelSize"), QFontInfo(widget->font()).pixelSize()},
    };
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text = button->text();
        item.insert(QStringLiteral("checked"), button->isChecked());
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        text = edit->text();
        item.insert(QStringLiteral("readOnly"), edit->isReadOnly());
    } else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        text = group->title();
    item.insert(QStringLiteral("text"), text);
    const QFontMetrics metrics(widget->font());
    const auto* label = qobject_cast<const QLabel*>(widget);
    const QSize needed = label && label->wordWrap()
        ? metrics.boundingRect(QRect(QPoint(0, 0), widget->size()), Qt::TextWordWrap, text).size()
        : QSize(metrics.horizontalAdvance(text), metrics.height());
    item.insert(QStringLiteral("needed"), QJsonObject{{QStringLiteral("w"), needed.width()},
                                                      {QStringLiteral("h"), needed.height()}});
    return item;
}

// What the windows show, for the browser session's checks: Qt for
// WebAssembly draws on a canvas and tells the page nothing of its controls.
// Reads only.
std::string Probe()
{
    QJsonObject controls;
    QJsonArray windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QJsonObject description = Describe(window);
        description.insert(QStringLiteral("name"), Name(window));
        description.insert(QStringLiteral("title"), window->windowTitle());
        description.insert(QStringLiteral("frame"), Rect(window->frameGeometry()));
        if (const auto* box = qobject_cast<const QMessageBox*>(window))
            description.insert(QStringLiteral("text"), box->text());
        windows.append(description);
        if (window->objectName().isEmpty())
            continue;
        controls.insert(Name(window), Describe(window));
        for (const QWidget* child : window->findChildren<QWidget*>()) {
            if (!child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("qt_")))
                controls.insert(Name(child), Describe(child));
        }
    }
    const QJsonObject state{
        {QStringLiteral("application"), QApplication::applicationName()},
        {QStringLiteral("focus"), Name(QApplication::focusWidget())},
        {QStringLiteral("active"), Name(QApplication::activeWindow())},
        {QStringLiteral("modal"), Name(QApplication::activeModalWidget())},
        {QStringLiteral("toolTip"), QToolTip::isVisible() ? QToolTip::text() : QString()},
        {QStringLiteral("windows"), windows},
        {QStringLiteral("controls"), controls},
    };
    return QJsonDocument(state).toJson(QJsonDocument::Compact).toStdString();
}

}  // namespace

EMSCRIPTEN_BINDINGS(hopsumw_page)
{
    emscripten::function("hopsumwClipboardText", &ClipboardText);
    emscripten::function("hopsumwClipboardRefused", &ClipboardRefused);
    emscripten::function("hopsumwProbe", &Probe);
    emscripten::function("hopsumwType", &TypeText);
    emscripten::function("hopsumwBackspace", &TypeBackspace);
}

void PrepareForPage()
{
    // Qt takes an input method that it cannot load as none at all.
    qputenv("QT_IM_MODULE", "none");
}

void LoadPageFont()
{
    if (QFile::exists(QLatin1String(PageFontFile)))
        QFontDatabase::addApplicationFont(QLatin1String(PageFontFile));
}

void ShowInPage(QWidget* mainWindow)
{
    val::global("document").set("title", mainWindow->windowTitle().toStdString());
    // Once the page has put the canvas in place.
    QTimer::singleShot(0, mainWindow, [] {
        const val canvases = val::module_property("qtContainerElements");
        if (canvases.isArray() && canvases["length"].as<int>() > 0)
            canvases[0].call<void>("focus");
    });
    if (val::global("navigator")["maxTouchPoints"].as<int>() > 0)
        QObject::connect(qApp, &QApplication::focusChanged, mainWindow, &FollowFocusWithKeyboard);
}

void AnnouncePageEnd()
{
    const val event = val::global("CustomEvent").new_(std::string("hopsumw-ended"));
    val::global("window").call<bool>("dispatchEvent", event);
}

bool IsBrowserPaste(const QKeyEvent* key)
{
    return key->key() == Qt::Key_V && key->modifiers() == Qt::ControlModifier;
}

void PasteBrowserClipboard(QLineEdit* field)
{
    PasteTarget = field;
    const val clipboard = val::global("navigator")["clipboard"];
    if (clipboard.isUndefined() || clipboard["readText"].isUndefined()) {
        ClipboardRefused(val::null());
        return;
    }
    clipboard.call<val>("readText").call<val>("then", val::module_property("hopsumwClipboardText"),
                                              val::module_property("hopsumwClipboardRefused"));
}
#endif
