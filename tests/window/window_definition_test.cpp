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
#include <vector>

#include "window_test_support.h"

namespace {

// In the order of SpinEdits; the accessible name says which spin edit a row is.
struct SpinEditRow {
    int top, minValue, maxValue, value, tabOrder;
    const char* accessibleName;
};

const SpinEditRow kSpinEdits[] = {
    {24, 0, 521, 100, 0, "Ball 1 x position"},  {48, 0, 477, 210, 1, "Ball 1 y position"},
    {72, -20, 20, 8, 3, "Ball 1 x velocity"},   {96, -20, 20, 0, 2, "Ball 1 y velocity"},
    {120, 1, 100, 22, 8, "Ball 1 radius"},      {168, 0, 521, 400, 7, "Ball 2 x position"},
    {192, 0, 477, 190, 6, "Ball 2 y position"}, {216, -20, 20, -8, 5, "Ball 2 x velocity"},
    {240, -20, 20, 0, 4, "Ball 2 y velocity"},  {264, 1, 100, 16, 9, "Ball 2 radius"},
};

struct LabelRow {
    TLabel TSimulationForm::*control;
    int top;
    const char* caption;
};

const LabelRow kLabels[] = {
    {&TSimulationForm::Label1, 28, "x:"},   {&TSimulationForm::Label2, 54, "y:"},
    {&TSimulationForm::Label4, 76, "Vx:"},  {&TSimulationForm::Label3, 100, "Vy:"},
    {&TSimulationForm::Label17, 126, "r:"}, {&TSimulationForm::Label5, 172, "x:"},
    {&TSimulationForm::Label6, 198, "y:"},  {&TSimulationForm::Label7, 220, "Vx:"},
    {&TSimulationForm::Label8, 244, "Vy:"}, {&TSimulationForm::Label18, 270, "r:"},
};

struct ButtonRow {
    TButton TSimulationForm::*control;
    int top;
    const char* caption;
    bool enabled;
    int tabOrder;
};

const ButtonRow kButtons[] = {
    {&TSimulationForm::StartButton, 324, "Start", true, 10},
    {&TSimulationForm::WeiterButton, 368, "weiter", false, 12},
    {&TSimulationForm::StopButton, 412, "Stop", true, 11},
};

QRect Bounds(const TControl& control) {
    return QRect(control.Left(), control.Top(), control.Width(), control.Height());
}

}  // namespace

TEST_F(SimulationWindow, WindowIsASizeableSimulationsfeldWithAClientAreaOf675By465) {
    EXPECT_EQ(form->Caption(), "Simulationsfeld");
    EXPECT_EQ(form->ClientWidth(), 675);
    EXPECT_EQ(form->ClientHeight(), 465);
    EXPECT_EQ(form->Widget()->pos(), QPoint(196, 111));
    EXPECT_EQ(form->Widget()->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_EQ(form->Widget()->palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Button));   // clBtnFace
    EXPECT_EQ(form->Widget()->font().family(), "MS Sans Serif");  // as asked; Qt substitutes
    EXPECT_EQ(form->Widget()->font().pixelSize(), 11);

    EXPECT_EQ(Bounds(form->SimulationImage), QRect(0, 0, 560, 465));
    EXPECT_EQ(form->SimulationImage.Align(), alClient);
    EXPECT_EQ(Bounds(form->Panel1), QRect(560, 0, 115, 465));
    EXPECT_EQ(form->Panel1.Align(), alRight);
    EXPECT_EQ(form->Panel1.Caption(), "x:");
    EXPECT_EQ(form->Panel1.TabOrder(), 0);

    EXPECT_FALSE(form->FlugTimer.Enabled());
    EXPECT_EQ(form->FlugTimer.Interval(), 50);
    EXPECT_EQ(form->FlugTimer.Timer()->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(form->FlugTimer.Timer()->parent(), form->Widget());
}

TEST_F(SimulationWindow, SpinEditsHaveTheirBoundsRangesDefaultsAndTabOrder) {
    const auto spinEdits = SpinEdits(*form);
    ASSERT_EQ(spinEdits.size(), std::size(kSpinEdits));
    for (std::size_t i = 0; i < spinEdits.size(); ++i) {
        const TSpinEdit& spinEdit = *spinEdits[i];
        const SpinEditRow& row = kSpinEdits[i];
        SCOPED_TRACE(row.accessibleName);
        EXPECT_EQ(spinEdit.Parent(), &form->Panel1);
        EXPECT_EQ(Bounds(spinEdit), QRect(32, row.top, 57, 22));
        EXPECT_EQ(spinEdit.MinValue(), row.minValue);
        EXPECT_EQ(spinEdit.MaxValue(), row.maxValue);
        EXPECT_EQ(spinEdit.Value(), row.value);
        EXPECT_EQ(spinEdit.Text(), std::to_string(row.value));
        EXPECT_EQ(spinEdit.TabOrder(), row.tabOrder);
        EXPECT_EQ(spinEdit.AccessibleName(), row.accessibleName);
    }
}

TEST_F(SimulationWindow, LabelsAndButtonsHaveTheirPlacesAndCaptions) {
    for (const LabelRow& row : kLabels) {
        const TLabel& label = (*form).*row.control;
        SCOPED_TRACE(row.top);
        EXPECT_EQ(label.Parent(), &form->Panel1);
        EXPECT_EQ(QPoint(label.Left(), label.Top()), QPoint(15, row.top));
        EXPECT_EQ(label.Caption(), row.caption);
        // Sized to its caption, so the font the system substitutes does not cut it off.
        EXPECT_TRUE(label.AutoSize());
        EXPECT_GE(label.Width(), label.Widget()->sizeHint().width());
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

TEST_F(SimulationWindow, EveryControlHasItsOwnAccessibleName) {
    std::vector<const TControl*> controls{form.get(), &form->SimulationImage, &form->Panel1};
    for (const TSpinEdit* spinEdit : SpinEdits(*form)) {
        controls.push_back(spinEdit);
    }
    for (const LabelRow& row : kLabels) {
        controls.push_back(&((*form).*row.control));
    }
    for (const ButtonRow& row : kButtons) {
        controls.push_back(&((*form).*row.control));
    }
    std::set<std::string> names;
    for (const TControl* control : controls) {
        const std::string name = control->AccessibleName();
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
        // What a screen reader gets.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control->Widget());
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), name);
    }
    EXPECT_EQ(names.size(), 26u);
}

TEST_F(SimulationWindow, OpensWithTheFocusInBall1xposAndTabsInTabOrder) {
    ASSERT_TRUE(ShowActive(form->Widget()));
    EXPECT_EQ(QApplication::focusWidget(), form->Ball1xposSpinEdit.Widget());
    // By TabOrder, not by place; "weiter" is disabled at the start and skipped.
    const std::vector<const TWinControl*> expected{
        &form->Ball1xposSpinEdit,   &form->Ball1yposSpinEdit, &form->Ball1vySpinEdit,
        &form->Ball1vxSpinEdit,     &form->Ball2vySpinEdit,   &form->Ball2vxSpinEdit,
        &form->Ball2yposSpinEdit,   &form->Ball2xposSpinEdit, &form->Ball1radiusSpinEdit,
        &form->Ball2radiusSpinEdit, &form->StartButton,       &form->StopButton,
        &form->Ball1xposSpinEdit};
    std::vector<const TWinControl*> visited{form->ActiveControl()};
    for (std::size_t i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(form->ActiveControl());
    }
    EXPECT_EQ(visited, expected);

    form->WeiterButton.SetEnabled(true);
    form->StopButton.Widget()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form->ActiveControl(), &form->WeiterButton);
}

TEST_F(SimulationWindow, OpensIdleOnAnEmptyField) {
    ASSERT_TRUE(form->SimulationImage.HasBitmap());  // made by the reset in OnCreate
    EXPECT_EQ(Field().size(), QSize(560, 465));
    ExpectEmptyFieldWithDots(Field());
    EXPECT_FALSE(form->FlugTimer.Enabled());
    EXPECT_FALSE(form->WeiterButton.Enabled());
    EXPECT_TRUE(form->StartButton.Enabled());
    EXPECT_TRUE(form->StopButton.Enabled());
}
