// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

#include "IBU_Calculator.h"

#include "About.h"
#include "BoxKeeper.h"
#include "ButtonTips.h"
#include "Fonts.h"
#include "FormatIBU.h"
#include "FramePlacement.h"
#include "HandlerErrors.h"
#include "HopAddition.h"
#include "InputFilter.h"
#include "KeyRoute.h"
#include "Navigation.h"
#include "ParseField.h"
#include "SelectOnFocus.h"
#include "StateAndWindows.h"
#include "WindowStyle.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace {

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

// A plain top-level widget reads to assistive technology as a client area;
// the calculator's window is an application frame.
QAccessibleInterface* WindowAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("TIBU_Calculator") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

}  // namespace

TIBU_Calculator::TIBU_Calculator(THandlerErrorSink errorSink, QWidget* parent)
    : QWidget(parent, Qt::Window), Scale(TTextScale::OfScreen()), ErrorSink(std::move(errorSink))
{
    static const bool accessibleFactoryInstalled = [] {
        QAccessible::installFactory(WindowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleFactoryInstalled);
    setObjectName(QStringLiteral("IBU_Calculator"));
    setWindowTitle(QStringLiteral("HOPSUMW IBU Calculator"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(SystemFont(Scale));
    KeepOuterFrame(this, OuterPosition, OuterSize, Scale);
    auto* inputFilter =
        new TInputFilter(this, [this](QLineEdit* edit, QChar key) { return KeyPress(edit, key); });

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
        e->installEventFilter(inputFilter);
        SelectAllOnFocus(e);
        return e;
    };
    auto result = [&](const char* name, int top) {
        auto* e = new QLineEdit(this);
        place(e, name, 384, top, 49, 25);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
        e->installEventFilter(inputFilter);
        SelectAllOnFocus(e);
        return e;
    };
    auto button = [&](const char* name, int left, int width, const char* caption,
                      const char* tip) {
        auto* b = new QPushButton(QString::fromLatin1(caption), ButtonBox);
        place(b, name, left, 16, width, 25);
        b->setToolTip(QString::fromLatin1(tip));
        b->setAutoDefault(false);
        RouteButtonKeys(b);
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
    RouteButtonKeys(USButton);
    RouteButtonKeys(MetricButton);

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
    InstallButtonTips(this);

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

    connect(USButton, &QRadioButton::toggled, this, GuardedWhenChecked(&TIBU_Calculator::USButtonClick));
    connect(MetricButton, &QRadioButton::toggled, this, GuardedWhenChecked(&TIBU_Calculator::MetricButtonClick));
    connect(CalculateButton, &QPushButton::clicked, this, Guarded(&TIBU_Calculator::CalculateButtonClick));
    connect(ContinueButton, &QPushButton::clicked, this, Guarded(&TIBU_Calculator::ContinueButtonClick));
    connect(ResetButton, &QPushButton::clicked, this, Guarded(&TIBU_Calculator::ResetButtonClick));
    connect(AboutButton, &QPushButton::clicked, this, Guarded(&TIBU_Calculator::AboutButtonClick));
    connect(ExitButton, &QPushButton::clicked, this, Guarded(&TIBU_Calculator::ExitButtonClick));

    EditQuantity->setFocus();
    FormCreate();
}

std::function<void()> TIBU_Calculator::Guarded(void (TIBU_Calculator::*handler)())
{
    return [this, handler] { RunHandler(ErrorSink, [this, handler] { (this->*handler)(); }); };
}

std::function<void(bool)> TIBU_Calculator::GuardedWhenChecked(void (TIBU_Calculator::*handler)())
{
    return [run = Guarded(handler)](bool checked) {
        if (checked)
            run();
    };
}

// A caption change resizes the label from its fixed left edge; the field it
// describes takes its accessible name from the label, its buddy.
void TIBU_Calculator::SetCaption(QLabel* label, const QString& caption)
{
    label->setText(caption);
    label->resize(label->sizeHint().width(), Scale.Scaled(LabelHeight));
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

// A character other than a digit, the decimal point or backspace is
// discarded; every character, kept or not, runs the enable test.
void TIBU_Calculator::NumberFieldKeyPress(QChar& Key)
{
    if (!IsNumericKey(Key))
        Key = QChar(0);
    if (AllFieldsFilled())
        EnableCalculateAndReset();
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
    NumberFieldKeyPress(Key);
}

void TIBU_Calculator::EditAlphaKeyPress(QChar& Key)
{
    NumberFieldKeyPress(Key);
}

void TIBU_Calculator::EditTimeKeyPress(QChar& Key)
{
    NumberFieldKeyPress(Key);
}

void TIBU_Calculator::EditGravityKeyPress(QChar& Key)
{
    NumberFieldKeyPress(Key);
}

void TIBU_Calculator::EditVolumeKeyPress(QChar& Key)
{
    NumberFieldKeyPress(Key);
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

// The focus step runs once the box has closed: before this returns on the
// desktop, later in a browser.
void TIBU_Calculator::AboutButtonClick()
{
    const auto closed = [this] {
        if (AboutBox)
            HandFocusBack(this);
        if (!AllFieldsFilled())
            EditQuantity->setFocus();
    };
    if (AboutBox)
        ShowModal(AboutBox, closed);
    else
        closed();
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
