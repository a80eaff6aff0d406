// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "IBU_Calculator.h"

#include "About.h"
#include "ButtonTips.h"
#include "Fonts.h"
#include "FormatIBU.h"
#include "HopAddition.h"
#include "KeyRoute.h"
#include "Navigation.h"
#include "ParseField.h"
#include "ScreenPixels.h"
#include "WindowStyle.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <initializer_list>
#include <optional>
#include <string>

calc::Real48 TotalIBU;
bool MetricUnits = false;

TIBU_Calculator* IBU_Calculator = nullptr;

namespace {

THandlerErrorSink HandlerErrorSink = nullptr;

// Outer (frame) size of the window as first shown, at 96 DPI; it scales
// with the text like the controls, so that they stay inside it.
constexpr QSize OuterSize(520, 375);
// The place is the frame's top-left corner on the screen, in the screen's
// own pixels, and is not scaled.
constexpr QPoint OuterPosition(100, 44);

// Labels keep the height of one line of the window font (16 px at 96 DPI);
// only their width follows the caption.
constexpr int LabelHeight = 16;

std::string FieldText(const QLineEdit* edit)
{
    return edit->text().toLatin1().toStdString();
}

calc::Real48 FieldValue(const QLineEdit* edit)
{
    return calc::ToReal48(calc::ParseField(FieldText(edit)));
}

QString ResultText(calc::Real48 value)
{
    return QString::fromStdString(calc::FormatIBU(calc::ToExtended(value)));
}

// Sets the text of a result box with its start in view, as the standard edit
// control shows it: a number wider than the box then keeps its first digits
// on the screen instead of its last.
void ShowResult(QLineEdit* box, const QString& text)
{
    box->setText(text);
    box->home(false);
}

// Disables a button without handing its focus on: a focused button that is
// disabled leaves the window with no focused control.
void DisableButton(QPushButton* button)
{
    if (button->window()->focusWidget() == button)
        button->clearFocus();
    button->setEnabled(false);
}

// The kind of control whose key the window's filter sees.
TKeyTarget KeyTarget(const QObject* watched)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(watched); edit && !edit->isReadOnly())
        return TKeyTarget::NumberField;
    if (qobject_cast<const QRadioButton*>(watched))
        return TKeyTarget::RadioButton;
    if (qobject_cast<const QPushButton*>(watched))
        return TKeyTarget::PushButton;
    return TKeyTarget::Other;
}

// A plain top-level widget reads to assistive technology as a client area;
// the calculator's window is an application frame.
QAccessibleInterface* WindowAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("TIBU_Calculator") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

}  // namespace

TIBU_Calculator::TIBU_Calculator(QWidget* parent)
    : QWidget(parent, Qt::Window), Scale(TTextScale::OfScreen())
{
    static const bool accessibleFactoryInstalled = [] {
        QAccessible::installFactory(WindowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleFactoryInstalled);
    InstallButtonTipCloser(this);
    setObjectName(QStringLiteral("IBU_Calculator"));
    setWindowTitle(QStringLiteral("HOPSUMW IBU Calculator"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(SystemFont(Scale));
    // In Qt's device-independent pixels, which the screen's device pixel
    // ratio turns into its own; on X11 the window is placed again in the
    // screen's pixels when it is shown.
    const qreal ratio = devicePixelRatioF();
    move(qRound(OuterPosition.x() / ratio), qRound(OuterPosition.y() / ratio));
    resize(Scale.Scaled(OuterSize));

    // Every place and size below is the 96-DPI layout's, scaled with the text.
    auto place = [this](QWidget* control, const char* name, int left, int top, int width,
                        int height) {
        control->setObjectName(QLatin1String(name));
        control->setGeometry(Scale.Scaled(QRect(left, top, width, height)));
    };
    auto label = [&](QWidget* owner, const char* name, int left, int top, int width,
                     const char* caption) {
        auto* l = new QLabel(QString::fromLatin1(caption), owner);
        place(l, name, left, top, width, LabelHeight);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    auto input = [&](const char* name, int top) {
        auto* e = new QLineEdit(DataGroupBox);
        place(e, name, 208, top, 57, 25);
        e->setMaxLength(5);
        // Text arrives by typing through the key filter or by the paste keys;
        // no menu or drop bypasses the filter. Input methods are off, which
        // IBus and the like honour; the compose support of Qt's X11 platform
        // composes all the same, and its text goes through the filter too.
        e->setContextMenuPolicy(Qt::NoContextMenu);
        e->setAcceptDrops(false);
        e->setAttribute(Qt::WA_InputMethodEnabled, false);
        e->installEventFilter(this);
        return e;
    };
    auto result = [&](const char* name, int top) {
        auto* e = new QLineEdit(this);
        place(e, name, 384, top, 49, 25);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
        e->installEventFilter(this);
        return e;
    };
    auto button = [&](const char* name, int left, int width, const char* caption,
                      const char* tip) {
        auto* b = new QPushButton(QString::fromLatin1(caption), ButtonBox);
        place(b, name, left, 16, width, 25);
        b->setToolTip(QString::fromLatin1(tip));
        b->setAutoDefault(false);
        b->installEventFilter(this);
        return b;
    };

    DataGroupBox = new QGroupBox(QStringLiteral("Data Set to Calculate"), this);
    place(DataGroupBox, "DataGroupBox", 24, 0, 281, 193);
    QuantityLabel = label(DataGroupBox, "QuantityLabel", 29, 24, 169, "Quantity of hops (ounces):");
    AlphaLabel = label(DataGroupBox, "AlphaLabel", 104, 56, 94, "Alpha acid (%):");
    TimeLabel = label(DataGroupBox, "TimeLabel", 48, 88, 155, "Time in kettle (minutes):");
    GravityLabel = label(DataGroupBox, "GravityLabel", 24, 120, 178, "Gravity of wort (e.g., 1.050):");
    VolumeLabel = label(DataGroupBox, "VolumeLabel", 56, 152, 148, "Final volume (gallons):");
    EditQuantity = input("EditQuantity", 24);
    EditAlpha = input("EditAlpha", 56);
    EditTime = input("EditTime", 88);
    EditGravity = input("EditGravity", 120);
    EditVolume = input("EditVolume", 152);

    MeasurementBox = new QGroupBox(QStringLiteral("Measurement"), this);
    place(MeasurementBox, "MeasurementBox", 24, 200, 177, 65);
    USButton = new TRadioButton(QStringLiteral("U.S."), MeasurementBox);
    place(USButton, "USButton", 16, 16, 113, 17);
    MetricButton = new TRadioButton(QStringLiteral("Metric"), MeasurementBox);
    place(MetricButton, "MetricButton", 16, 40, 113, 17);
    USButton->setChecked(true);
    KeepTabStopOnChecked(MeasurementBox);
    USButton->installEventFilter(this);
    MetricButton->installEventFilter(this);

    IBUsThisAddition = label(this, "IBUsThisAddition", 256, 208, 120, "IBUs this addition:");
    IBUsTotal = label(this, "IBUsTotal", 304, 240, 72, "Total IBUs:");
    ThisAdditionIBU = result("ThisAdditionIBU", 200);
    CumulativeIBU = result("CumulativeIBU", 232);

    ButtonBox = new QGroupBox(this);
    place(ButtonBox, "ButtonBox", 24, 272, 401, 49);
    CalculateButton = button("CalculateButton", 16, 65, "Calculate",
                             "Calculate IBUs contributed by current data");
    ContinueButton = button("ContinueButton", 94, 65, "Continue",
                            "Enter new data for another hop addition");
    ResetButton = button("ResetButton", 172, 65, "Reset", "Reset all values to zero to start over");
    AboutButton = button("AboutButton", 250, 65, "About", "Show About Box");
    ExitButton = button("ExitButton", 328, 57, "Exit", "Quit the program");

    auto* windowStyle = new TWindowStyle(QApplication::style()->name());
    windowStyle->setParent(this);
    for (QWidget* w : std::initializer_list<QWidget*>{DataGroupBox, MeasurementBox, ButtonBox,
                                                     CalculateButton, ContinueButton, ResetButton,
                                                     AboutButton, ExitButton})
        w->setStyle(windowStyle);

    // Each label names the edit box it describes to assistive technology.
    const std::pair<QLabel*, QLineEdit*> buddies[] = {
        {QuantityLabel, EditQuantity}, {AlphaLabel, EditAlpha},       {TimeLabel, EditTime},
        {GravityLabel, EditGravity},   {VolumeLabel, EditVolume},     {IBUsThisAddition, ThisAdditionIBU},
        {IBUsTotal, CumulativeIBU}};
    for (const auto& [l, e] : buddies) {
        l->setBuddy(e);
        SetCaption(l, l->text());
    }

    QWidget* const tabOrder[] = {EditQuantity,   EditAlpha,      EditTime,    EditGravity,
                                 EditVolume,     USButton,       MetricButton, CalculateButton,
                                 ContinueButton, ResetButton,    AboutButton, ExitButton,
                                 ThisAdditionIBU, CumulativeIBU};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // A radio button's click handler runs only when the button becomes
    // checked, not when the checked one is clicked again.
    connect(USButton, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            USButtonClick();
    });
    connect(MetricButton, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            MetricButtonClick();
    });

    auto bind = [this](QPushButton* pushButton, void (TIBU_Calculator::*handler)()) {
        connect(pushButton, &QPushButton::clicked, this, [this, handler] { RunHandler(handler); });
    };
    bind(CalculateButton, &TIBU_Calculator::CalculateButtonClick);
    bind(ContinueButton, &TIBU_Calculator::ContinueButtonClick);
    bind(ResetButton, &TIBU_Calculator::ResetButtonClick);
    bind(AboutButton, &TIBU_Calculator::AboutButtonClick);
    bind(ExitButton, &TIBU_Calculator::ExitButtonClick);

    EditQuantity->setFocus();
    FormCreate();
}

// A caption change resizes the label from its fixed left edge; the field it
// describes takes its accessible name from the label, its buddy.
void TIBU_Calculator::SetCaption(QLabel* label, const QString& caption)
{
    label->setText(caption);
    label->resize(label->sizeHint().width(), Scale.Scaled(LabelHeight));
}

bool TIBU_Calculator::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
        // Before the window is mapped, so that a window manager frames it in
        // its place.
        if (!PlacedInScreenPixels && CanPlaceInScreenPixels(this)) {
            PlacedInScreenPixels = PlaceInScreenPixels(this, ScreenOuterFrame(), QMargins());
            WatchFrameExtents(this, [this] {
                if (!OuterSizeFitted && isVisible())
                    FitOuterSize();
            });
        }
        [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
        if (!OuterSizeFitted && isVisible())
            FitOuterSize();
        break;
    default:
        break;
    }
    return handled;
}

// The outer frame as designed, in the screen's own pixels: at the designed
// place, and as large as the design at the text scale of those pixels.
QRect TIBU_Calculator::ScreenOuterFrame() const
{
    const QScreen* screen = this->screen();
    const int dpi = screen ? qRound(screen->logicalDotsPerInch() * screen->devicePixelRatio()) : 96;
    return QRect(OuterPosition, TTextScale(dpi).Scaled(OuterSize));
}

// The window is designed by its outer size; the frame is known only once a
// window manager has framed the window, so the client area is fitted then.
void TIBU_Calculator::FitOuterSize()
{
    // On the screen's own pixels once the window manager has announced the
    // frame; one that never does leaves it to Qt's own measure of the frame.
    if (PlacedInScreenPixels) {
        if (const std::optional<QMargins> frame = ScreenFrameExtents(this)) {
            if (frame->isNull())
                return;
            OuterSizeFitted = true;
            PlaceInScreenPixels(this, ScreenOuterFrame(), *frame);
            return;
        }
        if (WindowManagerAnnouncesFrames())
            return;
    }
    const QSize frame = frameGeometry().size() - size();
    if (frame.isNull())
        return;
    OuterSizeFitted = true;
    resize(Scale.Scaled(OuterSize) - frame);
}

bool TIBU_Calculator::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    auto* button = qobject_cast<QAbstractButton*>(watched);

    switch (event->type()) {
    case QEvent::KeyPress: {
        // KeyRoute decides what the key means to the control; it is carried out here.
        auto* key = static_cast<QKeyEvent*>(event);
        const TKeyRoute route = KeyRoute({key->key(), key->modifiers(), key->text(), KeyTarget(watched)});
        switch (route.Action) {
        case TKeyAction::Character:
            return FilterInputKey(edit, key, route.Key);
        case TKeyAction::PassThrough:
            break;
        case TKeyAction::Drop:
            return true;
        case TKeyAction::LeaveGroupForward:
        case TKeyAction::LeaveGroupBackward:
            LeaveRadioGroup(button, route.Action == TKeyAction::LeaveGroupForward);
            return true;
        case TKeyAction::Press:
            static_cast<QPushButton*>(button)->click();
            return true;
        case TKeyAction::FocusNext:
        case TKeyAction::FocusPrevious:
            FocusSibling(button, route.Action == TKeyAction::FocusNext ? 1 : -1);
            return true;
        }
        break;
    }
    case QEvent::InputMethod:
        if (edit && !edit->isReadOnly())
            return FilterInputText(edit, static_cast<QInputMethodEvent*>(event));
        break;
    case QEvent::FocusIn:
        // Focus by Tab, by the program or by window activation selects the
        // whole text, so that typing replaces it; a mouse click places the caret.
        if (edit) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason)
                edit->selectAll();
        }
        break;
    case QEvent::ToolTip:
        if (button && FilterButtonTip(button, static_cast<QHelpEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Passes the character a key types to the field's KeyPress handler before
// the field sees the key, and drops the key when the handler has zeroed it.
bool TIBU_Calculator::FilterInputKey(QLineEdit* edit, const QKeyEvent* key, QChar typed)
{
    const QChar character = KeyPress(edit, typed);
    if (character.isNull())
        return true;
    if (character == QChar(Backspace)) {
        if (key->key() == Qt::Key_Backspace)
            return false;  // the field handles the key itself
        // Ctrl+H types the same character, which the field would ignore.
        edit->backspace();
        return true;
    }
    if (key->text() == QString(character))
        return false;  // the field handles the key itself
    edit->insert(QString(character));
    return true;
}

// The field's KeyPress handler for one typed character; gives the character
// the field is to take, or character 0 when it is to be discarded.
QChar TIBU_Calculator::KeyPress(QLineEdit* edit, QChar key)
{
    if (edit == EditQuantity)
        EditQuantityKeyPress(key);
    else if (edit == EditAlpha)
        EditAlphaKeyPress(key);
    else if (edit == EditTime)
        EditTimeKeyPress(key);
    else if (edit == EditGravity)
        EditGravityKeyPress(key);
    else if (edit == EditVolume)
        EditVolumeKeyPress(key);
    return key;
}

// Text that an input method commits, a composed character from dead keys or
// the compose key among them, still arrives on some platforms with input
// methods off; each character of it goes through the KeyPress handler like a
// typed one. Text still being composed is never shown.
bool TIBU_Calculator::FilterInputText(QLineEdit* edit, QInputMethodEvent* text)
{
    for (const QChar typed : text->commitString()) {
        const QChar character = KeyPress(edit, typed);
        if (!character.isNull() && character != QChar(Backspace))
            edit->insert(QString(character));
    }
    text->accept();
    return true;
}

void SetHandlerErrorSink(THandlerErrorSink sink)
{
    HandlerErrorSink = sink;
}

// Runs a button's handler; an error ends the handler where it arose, and what
// the handler had changed by then stays changed.
void TIBU_Calculator::RunHandler(void (TIBU_Calculator::*handler)())
{
    try {
        (this->*handler)();
    } catch (const std::exception& error) {
        if (!HandlerErrorSink)
            throw;
        HandlerErrorSink(error);
    }
}

// The handlers' helpers, then the handlers: the window's OnCreate, the five
// fields' OnKeyPress, the five buttons' OnClick and the two radio buttons'.

bool IsNumericKey(QChar Key)
{
    const char16_t code = Key.unicode();
    return (code >= u'0' && code <= u'9') || code == u'.' || code == Backspace;
}

bool TIBU_Calculator::AllFieldsFilled() const
{
    for (const QLineEdit* edit : {EditQuantity, EditAlpha, EditTime, EditGravity, EditVolume})
        if (edit->text().isEmpty())
            return false;
    return true;
}

void TIBU_Calculator::EnableCalculateAndReset()
{
    CalculateButton->setEnabled(true);
    ResetButton->setEnabled(true);
}

void TIBU_Calculator::FormCreate()
{
    TotalIBU = calc::Real48{};
    MetricUnits = false;
    CalculateButton->setEnabled(true);
    DisableButton(ContinueButton);
    ResetButton->setEnabled(true);
}

void TIBU_Calculator::EditQuantityKeyPress(QChar& Key)
{
    if (!IsNumericKey(Key))
        Key = QChar(0);
    if (AllFieldsFilled())
        EnableCalculateAndReset();
}

void TIBU_Calculator::EditAlphaKeyPress(QChar& Key)
{
    if (!IsNumericKey(Key))
        Key = QChar(0);
    if (AllFieldsFilled())
        EnableCalculateAndReset();
}

void TIBU_Calculator::EditTimeKeyPress(QChar& Key)
{
    if (!IsNumericKey(Key))
        Key = QChar(0);
    if (AllFieldsFilled())
        EnableCalculateAndReset();
}

void TIBU_Calculator::EditGravityKeyPress(QChar& Key)
{
    if (!IsNumericKey(Key))
        Key = QChar(0);
    if (AllFieldsFilled())
        EnableCalculateAndReset();
}

void TIBU_Calculator::EditVolumeKeyPress(QChar& Key)
{
    if (!IsNumericKey(Key))
        Key = QChar(0);
    if (AllFieldsFilled())
        EnableCalculateAndReset();
}

// A calc::FloatError from the arithmetic ends the press where it arises and
// is left to the application, which reports it.
void TIBU_Calculator::CalculateButtonClick()
{
    const calc::HopAddition addition{
        .Quantity = FieldValue(EditQuantity),
        .Alpha = FieldValue(EditAlpha),
        .Time = FieldValue(EditTime),
        .Gravity = FieldValue(EditGravity),
        .Volume = FieldValue(EditVolume),
    };
    const std::optional<calc::Real48> result = calc::ComputeAdditionIBU(addition, MetricUnits);
    if (!result)
        return;
    ShowResult(ThisAdditionIBU, ResultText(*result));
    TotalIBU = calc::AccumulateTotal(TotalIBU, *result);
    ShowResult(CumulativeIBU, ResultText(TotalIBU));
    EditQuantity->setText(QString());
    EditAlpha->setText(QString());
    EditTime->setText(QString());
    EditGravity->setText(QString());
    DisableButton(CalculateButton);
    ContinueButton->setEnabled(true);
    ResetButton->setEnabled(true);
}

void TIBU_Calculator::ContinueButtonClick()
{
    CalculateButton->setEnabled(true);
    EditQuantity->setFocus();
    ShowResult(ThisAdditionIBU, QString());
    DisableButton(ContinueButton);
}

void TIBU_Calculator::ResetButtonClick()
{
    TotalIBU = calc::Real48{};
    ShowResult(ThisAdditionIBU, QString());
    ShowResult(CumulativeIBU, QString());
    EditQuantity->setText(QString());
    EditAlpha->setText(QString());
    EditTime->setText(QString());
    EditGravity->setText(QString());
    EditVolume->setText(QString());
    DisableButton(ContinueButton);
    CalculateButton->setEnabled(true);
    DisableButton(ResetButton);
    EditQuantity->setFocus();
}

void TIBU_Calculator::AboutButtonClick()
{
    if (AboutBox) {
        AboutBox->exec();
        // A box without a parent window does not hand the activation back
        // by itself when it closes.
        activateWindow();
    }
    if (!AllFieldsFilled())
        EditQuantity->setFocus();
}

void TIBU_Calculator::ExitButtonClick()
{
    close();
}

void TIBU_Calculator::USButtonClick()
{
    MetricUnits = false;
    SetCaption(QuantityLabel, QStringLiteral("Quantity of hops (ounces)"));
    SetCaption(VolumeLabel, QStringLiteral("Final volume (gallons)"));
}

void TIBU_Calculator::MetricButtonClick()
{
    MetricUnits = true;
    SetCaption(QuantityLabel, QStringLiteral("Quantity of hops (grams)"));
    SetCaption(VolumeLabel, QStringLiteral("Final volume (liters)"));
}
