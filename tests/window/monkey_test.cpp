// A seeded monkey on the window: clicks on every button and spin edit, enabled or not,
// anything typed, keys, resizes down to 1 × 1 and back, and ticks, tens of thousands of
// them. After each event the window must be in a state its rules allow.
//
// SIMULATIONSFELD_MONKEY_SEED and SIMULATIONSFELD_MONKEY_EVENTS override the seed and the
// number of events, for longer runs by hand; a failure names the seed that found it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QSize>
#include <QTest>
#include <QWidget>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "core/ball.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "platform/qt/widget.h"
#include "qt_test_support.h"
#include "reliability_support.h"
#include "window/simulation_form.h"
#include "window_test_support.h"

namespace {

constexpr std::uint64_t kDefaultSeed = 20261222;
constexpr std::uint64_t kDefaultEvents = 50000;
// The whole field is looked at (every pixel, then again with the discs taken off) every so
// many events, and after every resize and every Start.
constexpr std::uint64_t kFieldCheckEvery = 50;
// The panel keeps its width when the window is resized; the field takes the rest.
constexpr int kPanelWidth = 115;
constexpr int kFrameWidth = 5;

// Everything an event that must change nothing could change.
struct Snapshot {
    QWidget* focus = nullptr;
    std::array<std::string, 10> texts;
    QImage field;
    std::array<TBall, 2> balls;
};

class WindowMonkey : public testing::Test {
protected:
    WindowMonkey()
        : seed_(FromEnvironment("SIMULATIONSFELD_MONKEY_SEED", kDefaultSeed)), random_(seed_) {
        // As at program start: both balls all zero, the window then built and shown.
        for (std::uint32_t i = 1; i <= BallCount; ++i) {
            Balls[i].Init(0, 0, 0, 0, 0, 0);
        }
        form_ = MakeForm<TSimulationForm>();
        timer_ = std::make_unique<TimerDriver>(form_->FlugTimer);
    }

    ~WindowMonkey() override {
        timer_.reset();
        form_.reset();
    }

    void Run(std::uint64_t events);

private:
    std::array<TSpinEdit*, 10> SpinEdits() const { return ::SpinEdits(*form_); }
    std::array<TButton*, 3> Buttons() const {
        return {&form_->StartButton, &form_->StopButton, &form_->WeiterButton};
    }
    TButton* ButtonOf(const QWidget* widget) const {
        for (TButton* button : Buttons()) {
            if (platform_qt::Widget(*button) == widget) {
                return button;
            }
        }
        return nullptr;
    }
    const TSpinEdit* SpinEditOf(const QWidget* widget) const {
        for (const TSpinEdit* spinEdit : SpinEdits()) {
            if (widget != nullptr && (platform_qt::Widget(*spinEdit) == widget ||
                                      platform_qt::Widget(*spinEdit)->isAncestorOf(widget))) {
                return spinEdit;
            }
        }
        return nullptr;
    }
    // Where the keyboard goes: the focus widget, or the window when nothing has the focus.
    QWidget* KeyTarget() const {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus : platform_qt::Widget(*form_);
    }

    // The events.
    void ClickButton();
    void ClickElsewhere();
    void ClickSpinEdit();
    void Type();
    void PressKey();
    void Resize();
    void Tick();

    // One key on whatever has the focus; Space on a focused button clicks it.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Char(char c);
    std::string RandomText(const TSpinEdit* spinEdit);

    // The run-control table: what a click on an enabled button makes of the run state.
    void Clicked(const TButton& button);

    Snapshot Take() const;
    void ExpectUnchanged(const Snapshot& before, const char* what);
    void CheckAfterEvent();
    void CheckSpinEditsInRange();
    void CheckField();
    void Fail(const std::string& message);
    void Log(std::string event);

    const std::uint64_t seed_;
    Random random_;
    ErrorRecorder errors_;  // before the window: FormCreate's errors are caught too
    std::unique_ptr<TSimulationForm> form_;
    std::unique_ptr<TimerDriver> timer_;

    bool timerOn_ = false;  // the run state the table gives
    bool weiterOn_ = false;
    bool checkField_ = false;  // after this event
    bool freshStart_ = false;  // a Start and no tick since
    bool startedNow_ = false;  // a Start in this event
    QSize resetSize_;          // the bitmap as the last Start reset it; it may grow since

    std::uint64_t event_ = 0;
    std::deque<std::string> log_;
    std::string failure_;

    // What the run did, for its closing line.
    std::uint64_t ticks_ = 0, starts_ = 0, resizes_ = 0, fieldChecks_ = 0;
};

void WindowMonkey::Log(std::string event) {
    log_.push_back(std::to_string(event_) + ": " + std::move(event));
    if (log_.size() > 16) {
        log_.pop_front();
    }
}

void WindowMonkey::Fail(const std::string& message) {
    if (!failure_.empty()) {
        return;  // the first failure is the one to read; the rest follow from it
    }
    failure_ = message;
    std::string events;
    for (const std::string& line : log_) {
        events += "  " + line + "\n";
    }
    ADD_FAILURE() << "seed " << seed_ << " (SIMULATIONSFELD_MONKEY_SEED), event " << event_ << ": "
                  << message << "\nthe last events:\n"
                  << events;
}

void WindowMonkey::Clicked(const TButton& button) {
    // Whatever was typed, the button took the focus first and every spin edit has left it.
    CheckSpinEditsInRange();
    if (&button == &form_->StartButton) {
        timerOn_ = true;
        weiterOn_ = false;
        checkField_ = true;
        freshStart_ = true;
        startedNow_ = true;
        ++starts_;
    } else if (&button == &form_->StopButton) {
        timerOn_ = false;
        weiterOn_ = true;
    } else {
        timerOn_ = true;
        weiterOn_ = false;
    }
}

Snapshot WindowMonkey::Take() const {
    Snapshot snapshot;
    snapshot.focus = QApplication::focusWidget();
    const auto spinEdits = SpinEdits();
    for (std::size_t i = 0; i < spinEdits.size(); ++i) {
        snapshot.texts[i] = spinEdits[i]->Text();
    }
    snapshot.field = platform_qt::Bitmap(form_->SimulationImage)->copy();
    snapshot.balls = {Balls[1], Balls[2]};
    return snapshot;
}

void WindowMonkey::ExpectUnchanged(const Snapshot& before, const char* what) {
    const Snapshot after = Take();
    if (after.focus != before.focus) {
        Fail(std::string(what) + " moved the focus");
    }
    if (after.texts != before.texts) {
        Fail(std::string(what) + " changed a spin edit's text");
    }
    if (after.field != before.field) {
        Fail(std::string(what) + " changed the field");
    }
    if (std::memcmp(after.balls.data(), before.balls.data(), sizeof after.balls) != 0) {
        Fail(std::string(what) + " changed a ball");
    }
}

void WindowMonkey::ClickButton() {
    // weiter, enabled or not, more often than the others: clicked while disabled it must do
    // nothing, and Start and Stop each cut a run short.
    static const int picks[] = {0, 0, 1, 1, 2, 2, 2, 2};
    TButton& button = *Buttons()[static_cast<std::size_t>(picks[random_.Below(8)])];
    const QPoint at(random_.Below(button.Width()), random_.Below(button.Height()));
    const bool enabled = button.Enabled();
    Log("click " + button.Caption() + (enabled ? "" : " (disabled)") + " at " +
        std::to_string(at.x()) + "," + std::to_string(at.y()));
    if (enabled) {
        QTest::mouseClick(platform_qt::Widget(button), Qt::LeftButton, {}, at);
        Clicked(button);
        return;
    }
    const Snapshot before = Take();
    QTest::mouseClick(platform_qt::Widget(button), Qt::LeftButton, {}, at);
    ExpectUnchanged(before, "a click on a disabled button");
}

void WindowMonkey::ClickElsewhere() {
    // The field and the panel take no focus: a spin edit being typed in keeps its text.
    QWidget* widget = random_.Percent(50) ? platform_qt::Widget(form_->SimulationImage)
                                          : platform_qt::Widget(form_->Panel1);
    if (widget->width() == 0 || widget->height() == 0) {
        return;
    }
    const QPoint at(random_.Below(widget->width()), random_.Below(widget->height()));
    Log(std::string("click the ") +
        (widget == platform_qt::Widget(form_->Panel1) ? "panel" : "field") + " at " +
        std::to_string(at.x()) + "," + std::to_string(at.y()));
    const Snapshot before = Take();
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    ExpectUnchanged(before, "a click beside the controls");
}

void WindowMonkey::ClickSpinEdit() {
    TSpinEdit& spinEdit = *SpinEdits()[static_cast<std::size_t>(random_.Below(10))];
    QWidget* box = platform_qt::Widget(spinEdit);
    const QPoint at(random_.Below(box->width()), random_.Below(box->height()));
    // The mouse hits the deepest widget under it: the text, or the box with its arrows.
    QWidget* target = box->childAt(at);
    const QPoint local = target != nullptr ? target->mapFrom(box, at) : at;
    Log("click " + spinEdit.AccessibleName() + " at " + std::to_string(at.x()) + "," +
        std::to_string(at.y()));
    QTest::mouseClick(target != nullptr ? target : box, Qt::LeftButton, {}, local);
}

void WindowMonkey::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = KeyTarget();
    TButton* pressed =
        key == Qt::Key_Space && modifiers == Qt::NoModifier ? ButtonOf(target) : nullptr;
    QTest::keyClick(target, key, modifiers);
    if (pressed != nullptr) {
        Clicked(*pressed);
    }
}

void WindowMonkey::Char(char c) {
    QWidget* target = KeyTarget();
    TButton* pressed = c == ' ' ? ButtonOf(target) : nullptr;
    QTest::keyClick(target, c);
    if (pressed != nullptr) {
        Clicked(*pressed);
    }
}

std::string WindowMonkey::RandomText(const TSpinEdit* spinEdit) {
    const int low = spinEdit != nullptr ? spinEdit->MinValue() : -20;
    const int high = spinEdit != nullptr ? spinEdit->MaxValue() : 521;
    static const char* const huge[] = {
        "99999999999999999999", "2147483648", "-2147483649", "2147483647",
        "-2147483648",          "4294967296", "1e9"};
    static const char* const signs[] = {"+",  "-",   "+-3", "--5", "+ 5", "-0",
                                        "+0", "- 7", "++1", "-+2", "+12", "-13"};
    static const char* const spaces[] = {" ", "   ", " 12 ", "1 2", " -4", "7 "};
    std::string text;
    switch (random_.Below(10)) {
        case 0:
        case 1:
        case 2:
        case 3:  // mostly what a user means: a value in range, so that runs differ
            return std::to_string(random_.Between(low, high));
        case 4:
            return std::to_string(random_.Percent(50) ? high + random_.Between(1, 1000)
                                                      : low - random_.Between(1, 1000));
        case 5:
            return huge[random_.Below(std::size(huge))];
        case 6:
            for (int n = random_.Between(1, 6); n > 0; --n) {
                const int letter = random_.Below(52);
                text += static_cast<char>(letter < 26 ? 'a' + letter : 'A' + letter - 26);
            }
            return text;
        case 7:
            return signs[random_.Below(std::size(signs))];
        case 8:
            return spaces[random_.Below(std::size(spaces))];
        default:
            for (int n = random_.Below(9); n > 0; --n) {
                text += static_cast<char>(random_.Between(32, 126));  // printable ASCII
            }
            return text;  // empty one time in nine
    }
}

void WindowMonkey::Type() {
    const std::string text = RandomText(SpinEditOf(QApplication::focusWidget()));
    const bool over = random_.Percent(60);
    Log(std::string("type ") + (over ? "over " : "") + "\"" + text + "\"");
    if (over) {
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_Backspace);
    }
    for (const char c : text) {
        Char(c);
    }
}

void WindowMonkey::PressKey() {
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    };
    static const Press presses[] = {
        {Qt::Key_Left, Qt::NoModifier, "Left"},
        {Qt::Key_Right, Qt::NoModifier, "Right"},
        {Qt::Key_Up, Qt::NoModifier, "Up"},
        {Qt::Key_Up, Qt::NoModifier, "Up"},
        {Qt::Key_Down, Qt::NoModifier, "Down"},
        {Qt::Key_Down, Qt::NoModifier, "Down"},
        {Qt::Key_Tab, Qt::NoModifier, "Tab"},
        {Qt::Key_Tab, Qt::NoModifier, "Tab"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
        {Qt::Key_Home, Qt::NoModifier, "Home"},
        {Qt::Key_End, Qt::NoModifier, "End"},
        {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
        {Qt::Key_Delete, Qt::NoModifier, "Delete"},
        {Qt::Key_Space, Qt::NoModifier, "Space"},
        {Qt::Key_Return, Qt::NoModifier, "Return"},
        {Qt::Key_PageUp, Qt::NoModifier, "PageUp"},
    };
    const Press& press = presses[random_.Below(std::size(presses))];
    QWidget* target = KeyTarget();
    const TSpinEdit* spinEdit = SpinEditOf(target);
    const TButton* button = ButtonOf(target);
    Log(std::string("key ") + press.name + " on " +
        (spinEdit != nullptr ? spinEdit->AccessibleName()
         : button != nullptr ? button->Caption()
                             : "the window"));
    Key(press.key, press.modifiers);
}

void WindowMonkey::Resize() {
    int width = 675, height = 465;  // back to the designed size
    switch (random_.Below(5)) {
        case 0:
            width = height = 1;
            break;
        case 1:  // a field of a few pixels beside the panel
            width = kPanelWidth + random_.Between(1, 12);
            height = random_.Between(1, 12);
            break;
        case 2:
            width = random_.Between(1, 200);
            height = random_.Between(1, 200);
            break;
        case 3:
            width = random_.Between(676, 1400);
            height = random_.Between(466, 1000);
            break;
        default:
            break;
    }
    Log("resize to " + std::to_string(width) + "x" + std::to_string(height));
    const QSize bitmap = platform_qt::Bitmap(form_->SimulationImage)->size();
    platform_qt::Widget(*form_)->resize(width, height);
    QApplication::processEvents();  // the window system delivers the new size
    ++resizes_;
    checkField_ = true;
    // No smaller than the window's minimum size.
    const QSize client =
        QSize(width, height).expandedTo(QSize(form_->MinClientWidth(), form_->MinClientHeight()));
    if (form_->ClientWidth() != client.width() || form_->ClientHeight() != client.height()) {
        Fail("the window did not take the size " + std::to_string(client.width()) + "x" +
             std::to_string(client.height()));
    }
    // The bitmap grows with the field and never shrinks between Starts.
    const QSize grown =
        bitmap.expandedTo(QSize(form_->SimulationImage.Width(), form_->SimulationImage.Height()));
    if (platform_qt::Bitmap(form_->SimulationImage)->size() != grown) {
        Fail("the bitmap is " + std::to_string(form_->SimulationImage.BitmapWidth()) + "x" +
             std::to_string(form_->SimulationImage.BitmapHeight()) + ", expected " +
             std::to_string(grown.width()) + "x" + std::to_string(grown.height()));
    }
    // The panel keeps its width at the right edge; the field takes what is left.
    const int expectedWidth = std::max(form_->ClientWidth() - kPanelWidth, 0);
    if (form_->SimulationImage.Width() != expectedWidth ||
        form_->SimulationImage.Height() != form_->ClientHeight()) {
        Fail("the field is " + std::to_string(form_->SimulationImage.Width()) + "x" +
             std::to_string(form_->SimulationImage.Height()) + " in a client area of " +
             std::to_string(form_->ClientWidth()) + "x" + std::to_string(form_->ClientHeight()));
    }
}

void WindowMonkey::Tick() {
    const bool enabled = form_->FlugTimer.Enabled();
    if (enabled) {
        // A few in a row, as the timer brings them while the user does nothing.
        const int count = random_.Between(1, 3);
        Log(std::to_string(count) + (count == 1 ? " tick" : " ticks"));
        for (int tick = 0; tick < count; ++tick) {
            if (!timer_->Fire()) {
                Fail("the timer is on but has no timer event to deliver");
            }
            QApplication::processEvents();
            ++ticks_;
        }
        freshStart_ = false;
        return;
    }
    Log("tick while the timer is off");
    const Snapshot before = Take();
    if (timer_->Fire()) {
        Fail("the timer is off but delivered a timer event");
    }
    ExpectUnchanged(before, "a tick while the timer is off");
}

void WindowMonkey::CheckAfterEvent() {
    if (!errors_.messages.empty()) {
        Fail("an error reached the error handler: " + errors_.messages.front());
    }
    if (QApplication::activeModalWidget() != nullptr) {
        Fail("a modal window is open");
    }
    if (timer_->StrayEvent()) {
        Fail("the timer sent an event while it was off");
    }
    if (form_->FlugTimer.Enabled() != timerOn_ || form_->WeiterButton.Enabled() != weiterOn_) {
        Fail(std::string("run state: timer ") + (form_->FlugTimer.Enabled() ? "on" : "off") +
             ", weiter " + (form_->WeiterButton.Enabled() ? "enabled" : "disabled") +
             "; expected timer " + (timerOn_ ? "on" : "off") + ", weiter " +
             (weiterOn_ ? "enabled" : "disabled"));
    }
    if (!form_->StartButton.Enabled() || !form_->StopButton.Enabled()) {
        Fail("Start or Stop is disabled");
    }
    if (ButtonOf(QApplication::focusWidget()) != nullptr) {
        CheckSpinEditsInRange();
    }
}

void WindowMonkey::CheckSpinEditsInRange() {
    for (const TSpinEdit* spinEdit : SpinEdits()) {
        const int value = spinEdit->Value();
        if (value < spinEdit->MinValue() || value > spinEdit->MaxValue()) {
            Fail(spinEdit->AccessibleName() + " holds " + std::to_string(value) + " (text \"" +
                 spinEdit->Text() + "\") once a button has taken the focus");
        }
    }
}

void WindowMonkey::CheckField() {
    ++fieldChecks_;
    TCanvas& canvas = form_->SimulationImage.Canvas();
    const QImage& field = *platform_qt::Bitmap(form_->SimulationImage);
    const std::vector<TColor> drawing = DrawingColours(canvas);
    if (const std::string where = FirstPixelOutside(field, FieldColours(drawing)); !where.empty()) {
        Fail("the field shows a colour the drawing cannot make: " + where);
    }
    const QImage before = field.copy();
    DrawBalls(canvas);  // the discs off, as the next tick takes them off
    if (freshStart_) {
        // Nothing since the Start but its two discs: the reset field, at the size the field
        // had when the Start came (a field with no pixels gives a bitmap with none).
        const int width = form_->SimulationImage.Width(), height = form_->SimulationImage.Height();
        const QSize expected = width > 0 && height > 0 ? QSize(width, height) : QSize(0, 0);
        if (startedNow_ && field.size() != expected) {
            Fail("the bitmap after Start is " + std::to_string(field.width()) + "x" +
                 std::to_string(field.height()) + ", the field " + std::to_string(width) + "x" +
                 std::to_string(height));
        }
        if (startedNow_) {
            resetSize_ = field.size();
        }
        // The reset field, and white where the bitmap has grown since.
        const int w = resetSize_.width(), h = resetSize_.height();
        const QRgb black = PixelOf(clBlack), white = PixelOf(clWhite);
        for (int y = 0; y < h && failure_.empty(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(field.constScanLine(y));
            for (int x = 0; x < field.width(); ++x) {
                const bool frame = x < w && y < h &&
                                   (x < kFrameWidth || y < kFrameWidth || x >= w - kFrameWidth ||
                                    y >= h - kFrameWidth);
                if (row[x] != (frame ? black : white)) {
                    Fail("with the discs off, the field after Start is not the empty field at " +
                         std::to_string(x) + "," + std::to_string(y));
                    break;
                }
            }
        }
    }
    if (const std::string where = FirstPixelOutside(field, ErasedFieldColours(drawing));
        !where.empty()) {
        Fail("with the discs off, the field shows more than frame, dots and white: " + where);
    }
    DrawBalls(canvas);  // and on again
    if (field != before) {
        Fail("taking the discs off and putting them back changed the field");
    }
}

void WindowMonkey::Run(std::uint64_t events) {
    ASSERT_TRUE(ShowActive(platform_qt::Widget(*form_)));
    const auto begin = std::chrono::steady_clock::now();
    CheckField();
    for (event_ = 0; event_ < events && failure_.empty(); ++event_) {
        startedNow_ = false;
        checkField_ = event_ % kFieldCheckEvery == 0;
        const int pick = random_.Below(100);
        if (pick < 30) {
            Tick();
        } else if (pick < 44) {
            ClickButton();
        } else if (pick < 46) {
            ClickElsewhere();
        } else if (pick < 56) {
            ClickSpinEdit();
        } else if (pick < 76) {
            Type();
        } else if (pick < 99) {
            PressKey();
        } else {
            Resize();
        }
        QApplication::processEvents();  // between two events the event loop runs: paints
        CheckAfterEvent();
        if (checkField_ && failure_.empty()) {
            CheckField();
        }
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - begin;
    std::printf(
        "monkey: %llu events, seed %llu: %llu ticks, %llu starts, %llu resizes, "
        "%llu field checks in %.1f s\n",
        static_cast<unsigned long long>(event_), static_cast<unsigned long long>(seed_),
        static_cast<unsigned long long>(ticks_), static_cast<unsigned long long>(starts_),
        static_cast<unsigned long long>(resizes_), static_cast<unsigned long long>(fieldChecks_),
        seconds.count());
}

}  // namespace

TEST_F(WindowMonkey, EveryEventLeavesTheWindowInAStateItsRulesAllow) {
    Run(FromEnvironment("SIMULATIONSFELD_MONKEY_EVENTS", kDefaultEvents));
}
