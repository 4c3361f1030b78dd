// The built window held against its definition.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qt/widget.h"
#include "platform/translation.h"
#include "window_test_support.h"

namespace {

// In the order of SpinEdits; the accessible name says which spin edit a row is.
struct SpinEditRow {
    // Pixels from the panel's top; left edge and size are the same for all rows, so the test holds
    // them. The value is the one the window opens with, before a run.
    int top, minValue, maxValue, value, tabOrder;
    const char* accessibleName;
    const char* description;  // what a screen reader reads beside the name, before the field
};

// Rows go down the panel, but the tab order does not: Vy comes before Vx for both balls, ball 2 is
// walked from the bottom up (4 to 7), and the two radii follow last as 8 and 9.
const SpinEditRow kSpinEdits[] = {
    {24, 0, 521, 100, 0, "x, ball 1 x position", "0 to 521 pixels"},
    {48, 0, 477, 210, 1, "y, ball 1 y position", "0 to 477 pixels"},
    {72, -20, 20, 8, 3, "Vx, ball 1 x velocity", "-20 to 20 pixels per tick"},
    {96, -20, 20, 0, 2, "Vy, ball 1 y velocity", "-20 to 20 pixels per tick"},
    {120, 1, 100, 22, 8, "r, ball 1 radius", "1 to 100 pixels"},
    {168, 0, 521, 400, 7, "x, ball 2 x position", "0 to 521 pixels"},
    {192, 0, 477, 190, 6, "y, ball 2 y position", "0 to 477 pixels"},
    {216, -20, 20, -8, 5, "Vx, ball 2 x velocity", "-20 to 20 pixels per tick"},
    {240, -20, 20, 0, 4, "Vy, ball 2 y velocity", "-20 to 20 pixels per tick"},
    {264, 1, 100, 16, 9, "r, ball 2 radius", "1 to 100 pixels"},
};

// Calls check with each of the form's spin edits and its row, in the window's order.
template <typename Check>
void ForEachSpinEdit(TSimulationForm& form, Check check) {
    // The rows are matched to the controls by index alone, so a spin edit that moves in SpinEdits
    // needs its row moved here too.
    const auto spinEdits = SpinEdits(form);
    // Guards the indexing below. A fatal assertion returns from this function, not from the test
    // that called it, so the caller carries on after the failure with no row checked.
    ASSERT_EQ(spinEdits.size(), std::size(kSpinEdits));
    for (std::size_t i = 0; i < spinEdits.size(); ++i) {
        // Names the row in every failure reported inside check, which otherwise would show just
        // the lambda's line for all ten spin edits.
        SCOPED_TRACE(kSpinEdits[i].accessibleName);
        check(*spinEdits[i], kSpinEdits[i]);
    }
}

// Controls are held as pointers to members, so one constant table serves whichever form a test has
// built; a row is applied with (*form).*row.control.
struct LabelRow {
    TLabel TSimulationForm::*control;
    int top;
    const char* caption;
    TSpinEdit TSimulationForm::*labels;  // the spin edit it names
};

// The label numbers do not follow the places: Label4 is Vx and Label3 is Vy. A label sits 4 or 6
// pixels lower than its spin edit, for example 28 beside 24 and 54 beside 48.
const LabelRow kLabels[] = {
    {&TSimulationForm::Label1, 28, "x:", &TSimulationForm::Ball1xposSpinEdit},
    {&TSimulationForm::Label2, 54, "y:", &TSimulationForm::Ball1yposSpinEdit},
    {&TSimulationForm::Label4, 76, "Vx:", &TSimulationForm::Ball1vxSpinEdit},
    {&TSimulationForm::Label3, 100, "Vy:", &TSimulationForm::Ball1vySpinEdit},
    {&TSimulationForm::Label17, 126, "r:", &TSimulationForm::Ball1radiusSpinEdit},
    {&TSimulationForm::Label5, 172, "x:", &TSimulationForm::Ball2xposSpinEdit},
    {&TSimulationForm::Label6, 198, "y:", &TSimulationForm::Ball2yposSpinEdit},
    {&TSimulationForm::Label7, 220, "Vx:", &TSimulationForm::Ball2vxSpinEdit},
    {&TSimulationForm::Label8, 244, "Vy:", &TSimulationForm::Ball2vySpinEdit},
    {&TSimulationForm::Label18, 270, "r:", &TSimulationForm::Ball2radiusSpinEdit},
};

// A caption without its colon, then the comma that begins the spin edit's meaning: "Vx, ".
std::string CaptionAsItReads(std::string_view caption) {
    // Drops the last character unseen, so the caption must not be empty and must end in its colon,
    // as each one in kLabels does.
    caption.remove_suffix(1);
    return std::string(caption) + ", ";
}

// The enabled flag is the state at opening, when there is no run to continue.
struct ButtonRow {
    TButton TSimulationForm::*control;
    int top;
    const char* caption;
    bool enabled;
    int tabOrder;
};

// Listed from top to bottom; in the tab order Stop (11) comes before weiter (12), although weiter
// sits above it.
const ButtonRow kButtons[] = {
    {&TSimulationForm::StartButton, 324, "Start", true, 10},
    {&TSimulationForm::WeiterButton, 368, "weiter", false, 12},
    {&TSimulationForm::StopButton, 412, "Stop", true, 11},
};

// Left and Top count from the parent's corner: a spin edit in the panel has left 32, while the
// panel itself starts at 560 in the window.
QRect Bounds(const TControl& control) {
    return QRect(control.Left(), control.Top(), control.Width(), control.Height());
}

}  // namespace

TEST_F(SimulationWindow, WindowIsASizeableSimulationsfeldWithAClientAreaOf675By465) {
    EXPECT_EQ(form->Caption(), "Simulationsfeld");
    EXPECT_EQ(form->ClientWidth(), 675);
    EXPECT_EQ(form->ClientHeight(), 465);
    EXPECT_EQ(platform_qt::Widget(*form)->pos(), QPoint(196, 111));
    // QWIDGETSIZE_MAX is Qt's default maximum and means no limit, so a window given a fixed size
    // would fail here.
    EXPECT_EQ(platform_qt::Widget(*form)->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_EQ(platform_qt::Widget(*form)->palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Button));  // clBtnFace
    EXPECT_EQ(platform_qt::Widget(*form)->font().family(),
              "MS Sans Serif");  // as asked; Qt substitutes
    // Qt returns -1 here for a font whose size was set in points, so this also holds the size to
    // pixels, independent of the screen's resolution.
    EXPECT_EQ(platform_qt::Widget(*form)->font().pixelSize(), 11);

    // Field and panel together fill the client area without gap or overlap: 560 + 115 = 675 wide,
    // both 465 high.
    EXPECT_EQ(Bounds(form->SimulationImage), QRect(0, 0, 560, 465));
    EXPECT_EQ(form->SimulationImage.Align(), alClient);
    EXPECT_EQ(Bounds(form->Panel1), QRect(560, 0, 115, 465));
    EXPECT_EQ(form->Panel1.Align(), alRight);
    EXPECT_EQ(form->Panel1.Caption(), "x:");
    EXPECT_EQ(form->Panel1.TabOrder(), 0);

    EXPECT_FALSE(form->FlugTimer.Enabled());
    EXPECT_EQ(form->FlugTimer.Interval(), 50);
    // Qt's default coarse timer may be off by 5 percent, 2.5 ms on a 50 ms tick; the precise type
    // keeps to the millisecond as far as the system can.
    EXPECT_EQ(platform_qt::Timer(form->FlugTimer)->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(platform_qt::Timer(form->FlugTimer)->parent(), platform_qt::Widget(*form));
}

TEST_F(SimulationWindow, SpinEditsHaveTheirBoundsRangesDefaultsAndTabOrder) {
    ForEachSpinEdit(*form, [&](const TSpinEdit& spinEdit, const SpinEditRow& row) {
        EXPECT_EQ(spinEdit.Parent(), &form->Panel1);
        // The tops are 24 apart within a ball's group and the height is 22, which leaves 2 pixels
        // between neighbours.
        EXPECT_EQ(Bounds(spinEdit), QRect(32, row.top, 57, 22));
        EXPECT_EQ(spinEdit.MinValue(), row.minValue);
        EXPECT_EQ(spinEdit.MaxValue(), row.maxValue);
        EXPECT_EQ(spinEdit.Value(), row.value);
        EXPECT_EQ(spinEdit.Text(), std::to_string(row.value));
        EXPECT_EQ(spinEdit.TabOrder(), row.tabOrder);
        EXPECT_EQ(spinEdit.AccessibleName(), row.accessibleName);
    });
}

TEST_F(SimulationWindow, LabelsAndButtonsHaveTheirPlacesAndCaptions) {
    for (const LabelRow& row : kLabels) {
        const TLabel& label = (*form).*row.control;
        // Traced by top because the captions repeat: "x:" stands once for each ball, but no two
        // labels share a top.
        SCOPED_TRACE(row.top);
        EXPECT_EQ(label.Parent(), &form->Panel1);
        // Position alone is exact here; the width depends on the font in use and is checked
        // against the size hint below.
        EXPECT_EQ(QPoint(label.Left(), label.Top()), QPoint(15, row.top));
        EXPECT_EQ(label.Caption(), row.caption);
        // Sized to its caption, so the font the system substitutes does not cut it off.
        EXPECT_GE(label.Width(), platform_qt::Widget(label)->sizeHint().width());
    }
    for (const ButtonRow& row : kButtons) {
        const TButton& button = (*form).*row.control;
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(button.Parent(), &form->Panel1);
        EXPECT_EQ(Bounds(button), QRect(16, row.top, 75, 25));
        EXPECT_EQ(button.Caption(), row.caption);
        EXPECT_EQ(button.Enabled(), row.enabled);
        EXPECT_EQ(button.TabOrder(), row.tabOrder);
    }
}

TEST_F(SimulationWindow, AScreenReaderReadsEachControlsRoleNameDescriptionAndLabel) {
    // Asks Qt's accessibility interface, the way a screen reader does, instead of the form's own
    // properties, so a name that is set but not passed on would show up.
    const auto read = [](const TControl& control, QAccessible::Text text) {
        return AccessibleOf(control)->text(text).toStdString();
    };
    struct Row {
        const TControl* control;
        QAccessible::Role role;
        const char* name;
    };
    // For weiter the spoken name differs from the caption: it adds the English word but still
    // begins with the visible text.
    const Row others[] = {
        {form.get(), QAccessible::Window, "Simulationsfeld"},
        {&form->SimulationImage, QAccessible::Graphic, "Simulation field"},
        {&form->Panel1, QAccessible::Grouping, "Start values and run control"},
        {&form->StartButton, QAccessible::Button, "Start"},
        {&form->StopButton, QAccessible::Button, "Stop"},
        {&form->WeiterButton, QAccessible::Button, "weiter (continue)"},
    };
    for (const Row& row : others) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AccessibleOf(*row.control)->role(), row.role);
        EXPECT_EQ(read(*row.control, QAccessible::Name), row.name);
    }
    EXPECT_EQ(read(form->SimulationImage, QAccessible::Description), "Idle. No balls on the field");

    std::set<std::string> names;
    ForEachSpinEdit(*form, [&](const TSpinEdit& spinEdit, const SpinEditRow& row) {
        EXPECT_EQ(AccessibleOf(spinEdit)->role(), QAccessible::SpinBox);
        EXPECT_EQ(read(spinEdit, QAccessible::Name), row.accessibleName);
        // The description is the range followed by the field's present state, for example "0 to
        // 521 pixels. Idle. No balls on the field".
        EXPECT_EQ(read(spinEdit, QAccessible::Description),
                  std::string(row.description) + ". Idle. No balls on the field");
        // insert reports false for a name already in the set. The captions alone would collide
        // between the balls; the ball's number in the name keeps them apart.
        EXPECT_TRUE(names.insert(row.accessibleName).second) << "twice";
    });
    // A label says its caption; the spin edit beside it is named by the caption as it reads
    // and then by which ball and quantity it holds (label in name).
    for (const LabelRow& row : kLabels) {
        const TLabel& label = (*form).*row.control;
        const TSpinEdit& spinEdit = (*form).*row.labels;
        SCOPED_TRACE(spinEdit.AccessibleName());
        EXPECT_EQ(AccessibleOf(label)->role(), QAccessible::StaticText);
        EXPECT_EQ(read(label, QAccessible::Name), row.caption);
        // For "Vx:" the name must begin with "Vx, ", as in "Vx, ball 1 x velocity". Speech control
        // users can then say what they see.
        EXPECT_TRUE(read(spinEdit, QAccessible::Name).starts_with(CaptionAsItReads(row.caption)));
        ExpectLabelOf(label, spinEdit);
    }
}

TEST_F(SimulationWindow, OpensWithTheFocusInBall1xposAndTabsInTabOrder) {
    // Keyboard focus needs an active window; without one focusWidget() can be null and the key
    // clicks below would have no target.
    ASSERT_TRUE(ShowActive(platform_qt::Widget(*form)));
    EXPECT_EQ(QApplication::focusWidget(), platform_qt::Widget(form->Ball1xposSpinEdit));
    // By TabOrder, not by place; "weiter" is disabled at the start and skipped.
    const std::vector<const TWinControl*> expected{
        &form->Ball1xposSpinEdit,   &form->Ball1yposSpinEdit, &form->Ball1vySpinEdit,
        &form->Ball1vxSpinEdit,     &form->Ball2vySpinEdit,   &form->Ball2vxSpinEdit,
        &form->Ball2yposSpinEdit,   &form->Ball2xposSpinEdit, &form->Ball1radiusSpinEdit,
        &form->Ball2radiusSpinEdit, &form->StartButton,       &form->StopButton,
        &form->Ball1xposSpinEdit};
    // The first entry is the control focused at opening, so the loop starts at 1 and sends 12 tabs
    // for 13 entries; the last tab wraps from Stop back to the first spin edit.
    std::vector<const TWinControl*> visited{form->ActiveControl()};
    for (std::size_t i = 1; i < expected.size(); ++i) {
        // The focus widget is looked up again for each key, since the previous Tab has moved it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(form->ActiveControl());
    }
    EXPECT_EQ(visited, expected);

    // Once enabled, weiter takes its place directly after Stop, 12 after 11, instead of being
    // skipped.
    form->WeiterButton.SetEnabled(true);
    platform_qt::Widget(form->StopButton)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form->ActiveControl(), &form->WeiterButton);
}

TEST_F(SimulationWindow, OpensIdleOnAnEmptyField) {
    // Fatal, because the checks that follow read the bitmap's pixels.
    ASSERT_TRUE(form->SimulationImage.HasBitmap());  // made by the reset in OnCreate
    EXPECT_EQ(Field().size(), QSize(560, 465));
    ExpectEmptyFieldWithDots(Field());
    EXPECT_FALSE(form->FlugTimer.Enabled());
    EXPECT_FALSE(form->WeiterButton.Enabled());
    EXPECT_TRUE(form->StartButton.Enabled());
    EXPECT_TRUE(form->StopButton.Enabled());
}

// Under a German locale the screen reader's words are German; the title and every caption
// stay as the definition sets them.
TEST(GermanWindow, SpeaksGermanAndKeepsItsCaptions) {
    // Chosen before the form is built, so that texts set during construction are already German.
    UseLanguage("de");
    const std::unique_ptr<TSimulationForm> form = MakeForm<TSimulationForm>();
    EXPECT_EQ(form->Caption(), "Simulationsfeld");
    EXPECT_EQ(form->AccessibleName(), "Simulationsfeld");
    EXPECT_EQ(form->Panel1.Caption(), "x:");
    for (const LabelRow& row : kLabels) {
        // The parentheses are needed: a plain dot binds tighter than .*, so without them Caption()
        // would be called on the member pointer.
        EXPECT_EQ(((*form).*row.control).Caption(), row.caption);
        // The caption's prefix holds in both languages, since the translation starts after the
        // comma: "Vy, ball 2 y velocity" becomes "Vy, Kugel 2, y-Geschwindigkeit".
        EXPECT_TRUE(
            ((*form).*row.labels).AccessibleName().starts_with(CaptionAsItReads(row.caption)))
            << ((*form).*row.labels).AccessibleName();
    }
    for (const ButtonRow& row : kButtons) {
        EXPECT_EQ(((*form).*row.control).Caption(), row.caption);
    }
    EXPECT_EQ(form->SimulationImage.AccessibleName(), "Simulationsfläche");
    EXPECT_EQ(form->Panel1.AccessibleName(), "Startwerte und Ablaufsteuerung");
    EXPECT_EQ(form->Ball1xposSpinEdit.AccessibleName(), "x, Kugel 1, x-Position");
    EXPECT_EQ(form->Ball2vySpinEdit.AccessibleName(), "Vy, Kugel 2, y-Geschwindigkeit");
    EXPECT_EQ(form->Ball1radiusSpinEdit.AccessibleDescription(),
              "1 bis 100 Pixel. Bereit. Keine Kugeln auf dem Feld");
    EXPECT_EQ(form->Ball2vxSpinEdit.AccessibleDescription(),
              "-20 bis 20 Pixel pro Takt. Bereit. Keine Kugeln auf dem Feld");
    // The German name is the bare caption, without the addition in brackets that the English one
    // carries.
    EXPECT_EQ(form->WeiterButton.AccessibleName(), "weiter");
    EXPECT_EQ(form->SimulationImage.AccessibleDescription(), "Bereit. Keine Kugeln auf dem Feld");
    // The language outlives this test, and later tests in the same process expect English. The
    // checks above are all non-fatal, so a failed one still reaches this line; an ASSERT among
    // them would skip it.
    UseLanguage("en");
}
