// The platform's API as the window uses it, the same test for every backend: built and run
// against the desktop's (Qt, offscreen) and the page's (under node, over a stand-in DOM).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/announcement.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/panel.h"
#include "platform/spin_edit.h"
#include "platform/timer.h"
#include "platform/translation.h"

namespace {

// A window as the program defines one: a field beside a panel of controls.
struct TestForm : TForm {
    TestForm()
        : Field(this),
          Panel(this),
          Edit(&Panel),
          Label(&Panel),
          Button(&Panel),
          Message(this),
          Timer(this) {
        // Counts the runs of OnCreate. The tests and main expect exactly one by the time the form
        // is handed over.
        OnCreate = [this] { ++created; };
    }

    // Members are built in this order, whatever the initializer list says. Panel has to come
    // before Edit, Label and Button, which take it as their parent while they are constructed, and
    // the order of those three is the one Controls() is expected to report.
    TImage Field;
    TPanel Panel;
    TSpinEdit Edit;
    TLabel Label;
    TButton Button;
    TAnnouncement Message;
    TTimer Timer;
    int created = 0;
};

// One value for all four numbers, so that a single EXPECT_EQ compares a control's whole place.
struct Bounds {
    int left, top, width, height;
    bool operator==(const Bounds&) const = default;
};

Bounds BoundsOf(const TControl& control) {
    return {control.Left(), control.Top(), control.Width(), control.Height()};
}

TEST(Api, AlignedControlsFollowTheClientArea) {
    auto form = MakeForm<TestForm>();
    EXPECT_EQ(form->created, 1);
    // Alignment replaces left, top and height; the width of 100 is what the right-aligned panel
    // keeps in every case below.
    form->Panel.SetBounds(0, 0, 100, 10);
    form->Panel.SetAlign(alRight);
    form->Field.SetAlign(alClient);
    form->Edit.SetBounds(5, 6, 57, 22);
    struct Case {
        int width, height;
        Bounds panel, field;
    };
    // The panel's left is the client width less 100, and the field gets what remains: 300 gives
    // left 200 and a field 200 wide. At 80 the panel sticks out at 80 - 100 = -20, and the field's
    // width stops at 0 instead of going negative.
    for (const Case& c : {Case{300, 200, {200, 0, 100, 200}, {0, 0, 200, 200}},
                          Case{400, 250, {300, 0, 100, 250}, {0, 0, 300, 250}},
                          Case{80, 40, {-20, 0, 100, 40}, {0, 0, 0, 40}}}) {
        form->SetClientSize(c.width, c.height);
        EXPECT_EQ(form->ClientWidth(), c.width);
        EXPECT_EQ(form->ClientHeight(), c.height);
        EXPECT_EQ(BoundsOf(form->Panel), c.panel) << c.width;
        EXPECT_EQ(BoundsOf(form->Field), c.field) << c.width;
        EXPECT_EQ(BoundsOf(form->Edit), (Bounds{5, 6, 57, 22}));  // not aligned: stays
    }
    EXPECT_EQ(form->Panel.Align(), alRight);
    EXPECT_EQ(form->Edit.Parent(), &form->Panel);
    // Children are listed in the order they were constructed.
    EXPECT_EQ(form->Panel.Controls(),
              (std::vector<TControl*>{&form->Edit, &form->Label, &form->Button}));
}

TEST(Api, PropertiesReadBackAsSet) {
    auto form = MakeForm<TestForm>();
    form->SetCaption("Simulationsfeld");
    EXPECT_EQ(form->Caption(), "Simulationsfeld");
    form->SetMinClientSize(320, 240);
    EXPECT_EQ(form->MinClientWidth(), 320);
    EXPECT_EQ(form->MinClientHeight(), 240);
    form->Panel.SetCaption("x:");
    EXPECT_EQ(form->Panel.Caption(), "x:");
    EXPECT_EQ(form->Panel.BevelWidth(), 1);
    form->Label.SetCaption("Vx:");
    // The label keeps a pointer to the edit, and both are members of the same form.
    form->Label.SetFocusControl(&form->Edit);
    EXPECT_EQ(form->Label.Caption(), "Vx:");
    EXPECT_EQ(form->Label.FocusControl(), &form->Edit);
    EXPECT_TRUE(form->Label.AutoSize());
    form->Button.SetCaption("Start");
    EXPECT_EQ(form->Button.Caption(), "Start");
    form->Edit.SetAccessibleName("Ball 1 x position");
    form->Edit.SetAccessibleDescription("0 to 521 pixels");
    EXPECT_EQ(form->Edit.AccessibleName(), "Ball 1 x position");
    EXPECT_EQ(form->Edit.AccessibleDescription(), "0 to 521 pixels");
    form->Edit.SetTabOrder(3);
    EXPECT_EQ(form->Edit.TabOrder(), 3);
    form->Edit.SetEnabled(false);
    EXPECT_FALSE(form->Edit.Enabled());
    form->Message.Announce("Run started");
    EXPECT_EQ(form->Message.Message(), "Run started");
}

TEST(Api, SpinEditKeepsAnyTextAndClampsOnlyWhenCommitted) {
    auto form = MakeForm<TestForm>();
    TSpinEdit& edit = form->Edit;
    edit.SetMinValue(-20);
    edit.SetMaxValue(521);
    EXPECT_EQ(edit.MinValue(), -20);
    EXPECT_EQ(edit.MaxValue(), 521);
    struct Case {
        const char* text;
        int value;          // as read
        int committed;      // after CommitValue
        const char* shown;  // the text after CommitValue
    };
    // Value reads the number unclamped, and CommitValue brings it into -20..521, so "900" reads
    // 900 and commits as 521. The text is rewritten only when clamping changes the number: " -7 "
    // keeps its blanks. "abc" is no integer, so it reads as the minimum, -20, yet stays in the
    // field.
    for (const Case& c : {Case{"900", 900, 521, "521"}, Case{" -7 ", -7, -7, " -7 "},
                          Case{"-30", -30, -20, "-20"}, Case{"abc", -20, -20, "abc"}}) {
        edit.SetText(c.text);
        EXPECT_EQ(edit.Text(), c.text);
        EXPECT_EQ(edit.Value(), c.value) << c.text;
        EXPECT_EQ(edit.CommitValue(), c.committed) << c.text;
        EXPECT_EQ(edit.Text(), c.shown) << c.text;
    }
    // Unlike SetText, SetValue clamps at once: 1000 is above 521.
    edit.SetValue(1000);
    EXPECT_EQ(edit.Text(), "521");
    // Blanks around the number and a leading plus are accepted; an exponent makes the text no
    // integer.
    EXPECT_EQ(TSpinEdit::ParseInteger(" +12 "), 12);
    EXPECT_EQ(TSpinEdit::ParseInteger("1e3"), std::nullopt);
}

TEST(Api, ButtonClickRunsItsHandlerOnlyWhenEnabled) {
    auto form = MakeForm<TestForm>();
    int clicks = 0;
    form->Button.OnClick = [&clicks] { ++clicks; };
    form->Button.Click();
    EXPECT_EQ(clicks, 1);
    // The second Click must leave the count at 1, with the handler still assigned.
    form->Button.SetEnabled(false);
    form->Button.Click();
    EXPECT_EQ(clicks, 1);
}

TEST(Api, TheImageCanvasDrawsOnABitmapOfTheControlsSize) {
    auto form = MakeForm<TestForm>();
    form->Field.SetBounds(0, 0, 40, 30);
    // Has to be checked before Canvas() is called, since that call creates the bitmap, in the
    // control's size and filled with white.
    EXPECT_FALSE(form->Field.HasBitmap());
    TCanvas& canvas = form->Field.Canvas();
    ASSERT_TRUE(form->Field.HasBitmap());
    EXPECT_EQ(canvas.Width(), 40);
    EXPECT_EQ(canvas.Height(), 30);
    EXPECT_EQ(canvas.Pixel(0, 0), clWhite);
    // Without an outline, the brush colour alone decides the pixels checked below.
    canvas.Pen.Style = psClear;
    canvas.Brush.Color = clRed;
    // Right and bottom are exclusive: the fill covers x 2..5 and y 3..7.
    canvas.Rectangle(2, 3, 6, 8);
    canvas.Ellipse(10, 10, 20, 20);
    canvas.SetPixel(39, 29, clAqua);
    EXPECT_EQ(canvas.Pixel(2, 3), clRed);
    EXPECT_EQ(canvas.Pixel(6, 8), clWhite);  // the far corner is outside
    EXPECT_EQ(canvas.Pixel(15, 15), clRed);
    // Columns run 0..39, so x 40 lies just outside and reads as the invalid marker instead of a
    // colour.
    EXPECT_EQ(canvas.Pixel(40, 0), TCanvas::clInvalidPixel);
    // Wider but lower than before. The canvas reference taken earlier must stay usable, as the
    // pixels after the resize are read through it.
    form->Field.SetBitmapSize(50, 20);
    EXPECT_EQ(form->Field.BitmapWidth(), 50);
    EXPECT_EQ(form->Field.BitmapHeight(), 20);
    EXPECT_EQ(canvas.Pixel(2, 3), clRed);     // kept
    EXPECT_EQ(canvas.Pixel(45, 5), clWhite);  // new
    const auto [maxWidth, maxHeight] = TImage::MaxBitmapSize();
    EXPECT_GT(maxWidth, 0);
    EXPECT_GT(maxHeight, 0);
}

TEST(Api, TimerStartsOffAndKeepsItsInterval) {
    auto form = MakeForm<TestForm>();
    TTimer& timer = form->Timer;
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);
    // Set while the timer is off, so switching it on must take up 50 and not the default of 1000.
    // No tick is awaited here.
    timer.SetInterval(50);
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 50);
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Enabled());
}

TEST(Api, AnErrorInAHandlerGoesToTheErrorHandler) {
    std::vector<std::string> messages;
    Application.OnException = [&messages](const std::exception_ptr& error) {
        messages.push_back(TApplication::ExceptionMessage(error));
    };
    // Three ways to the same handler: CallHandler, RunHandler and a direct HandleException. The
    // thrown 42 is no std::exception and carries no text, hence the "Unknown exception" in the
    // list.
    Application.CallHandler([] { throw std::runtime_error("overflow"); });
    RunHandler([] { throw 42; });
    Application.HandleException(std::make_exception_ptr(std::logic_error("direct")));
    // The handler refers to the local messages and Application outlives this test, so it must be
    // taken off before the list goes out of scope.
    Application.OnException = nullptr;
    EXPECT_EQ(messages, (std::vector<std::string>{"overflow", "Unknown exception", "direct"}));
}

TEST(Api, TextsAndNumbersInTheChosenLanguage) {
    // The language is state of the whole program, not of a form; the test ends with English
    // chosen.
    UseLanguage("de");
    EXPECT_EQ(Translate("SimulationForm", "Start values and run control"),
              "Startwerte und Ablaufsteuerung");
    EXPECT_EQ(LocaleInteger(1234), "1.234");
    UseLanguage("en");
    // English has no table of its own: the source text comes back unchanged.
    EXPECT_EQ(Translate("SimulationForm", "Start values and run control"),
              "Start values and run control");
    EXPECT_EQ(LocaleInteger(1234), "1,234");
    // Placeholders are numbered from 1 and may come in any order, as a translation may need: %2 is
    // "b", %1 is "a".
    EXPECT_EQ(Substitute("%2 %1", {"a", "b"}), "b a");
    EXPECT_EQ(ChooseLanguage({"de-AT", "en"}, AvailableLanguages()), "de");
    EXPECT_EQ(LanguageOf("de_AT.UTF-8"), "de");
}

// What a system or a browser reports as its languages, whatever it is, chooses one the program
// has, English when none: a tag for no language ("C" without locales, "" or a private one) is
// passed over like a language without a translation.
TEST(Api, EveryListOfLanguagesChoosesOneTheProgramHas) {
    struct Case {
        std::vector<std::string> wanted;
        const char* language;
    };
    // The first entry whose language is available wins: "en-GB" beats the later "de-DE", while "C"
    // is passed over and "de-DE" then gives "de".
    const Case cases[] = {
        {{"C"}, "en"},
        {{""}, "en"},
        {{"x-invalid"}, "en"},
        {{"fr-FR", "es"}, "en"},
        {{}, "en"},
        {{"C", "de-DE"}, "de"},
        {{"", "x-invalid", "de_AT.UTF-8"}, "de"},
        {{"en-GB", "de-DE"}, "en"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseLanguage(c.wanted, AvailableLanguages()), c.language)
            << "for " << testing::PrintToString(c.wanted);
    }
    // LanguageOf just cuts the tag at the first separator and does not judge the result:
    // "x-invalid" gives "x", which ChooseLanguage then finds in no list.
    const std::pair<const char*, const char*> names[] = {
        {"C", "C"}, {"", ""}, {"x-invalid", "x"}, {"de-AT", "de"}, {"sr@latin", "sr"},
    };
    for (const auto& [tag, name] : names) {
        EXPECT_EQ(LanguageOf(tag), name) << "for \"" << tag << '"';
    }
}

// Passing a member's address makes the linker look for its definition without running it, so that
// functions such as Run need not be called.
template <typename... Functions>
void ExpectBuilt(Functions... functions) {
    // Generic because the pointers differ in type, member functions beside a free one; the fold
    // below checks them one after another.
    const auto expectBuilt = [](auto function) { EXPECT_NE(function, nullptr); };
    (expectBuilt(functions), ...);
}

// The members the tests above do not call, named here, so that a backend that lacks one of
// them fails to link.
TEST(Api, EveryOtherMemberIsBuiltByTheBackend) {
    ExpectBuilt(&TApplication::Initialize, &TApplication::Run, &TApplication::Post,
                &TApplication::SetIcon, &TApplication::SetDesktopFileName, &TApplication::Finalize,
                &TApplication::Title, &TApplication::ShowException, &TForm::SetColor,
                &TForm::SetFont, &TForm::SetPosition, &TForm::Show, &TForm::ScaleFactor,
                &TForm::Close, &TForm::ActiveControl, &TWinControl::SetFocus, &TWinControl::Focused,
                &UseSystemLanguage);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();  // the build lists the tests, with no window system
    }
    // Must come before any form is made, by CreateForm here or by MakeForm in the tests.
    Application.Initialize(argc, argv);
    TestForm* mainForm = nullptr;
    Application.CreateForm(mainForm);
    // Taken before the tests run: CreateForm must have filled the pointer, made this form the main
    // one and run OnCreate once. A failure here gives exit code 1 even if every test passes.
    const bool created = Application.MainForm() == mainForm && mainForm->created == 1;
    const int result = RUN_ALL_TESTS();
    // Follows the tests, whose forms still need the application; the result is kept so that it can
    // be returned afterwards.
    Application.Finalize();
    return created ? result : 1;
}
