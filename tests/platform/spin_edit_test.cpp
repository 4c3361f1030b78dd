#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>

#include <string>

#include "platform/button.h"
#include "platform/form.h"
#include "platform/spin_edit.h"
#include "qt_test_support.h"

namespace {

// A spin edit with the range of an x position, an enabled and a disabled button.
struct SpinEditOnForm : testing::Test {
    TForm form;
    TSpinEdit spinEdit{&form};
    TButton enabledButton{&form};
    TButton disabledButton{&form};
    int clicks = 0;
    std::string textSeenByHandler;

    SpinEditOnForm() {
        form.SetClientSize(200, 100);
        spinEdit.SetBounds(10, 10, 57, 22);
        spinEdit.SetMinValue(0);
        spinEdit.SetMaxValue(521);
        spinEdit.SetValue(100);
        spinEdit.SetTabOrder(0);
        enabledButton.SetBounds(10, 40, 75, 25);
        enabledButton.SetTabOrder(1);
        enabledButton.OnClick = [this] {
            ++clicks;
            textSeenByHandler = spinEdit.Text();
        };
        disabledButton.SetBounds(100, 40, 75, 25);
        disabledButton.SetEnabled(false);
        disabledButton.SetTabOrder(2);
        disabledButton.OnClick = [this] { ++clicks; };
        form.AfterConstruction();
    }

    QWidget* Box() const { return spinEdit.Widget(); }

    // Focuses the spin edit and types over its text, as a user would.
    void TypeOver(const std::string& text) {
        Box()->setFocus();
        QTest::keyClick(Box(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Box(), Qt::Key_Delete);
        QTest::keyClicks(Box(), QString::fromStdString(text));
    }

    QPoint Arrow(QStyle::SubControl arrow) const {
        QStyleOptionSpinBox option;
        option.initFrom(Box());
        option.rect = Box()->rect();
        option.subControls = QStyle::SC_All;
        option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        option.frame = true;
        return Box()->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, Box()).center();
    }
};

}  // namespace

TEST_F(SpinEditOnForm, ValueIsTheIntegerOfTheTextOrMinValue) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"100", 100},
        {"0", 0},
        {"-5", -5},
        {"+7", 7},
        {" 42 ", 42},
        {"900", 900},  // not clamped by reading: only leaving the control clamps
        {"", 0},
        {"abc", 0},
        {"12a", 0},
        {"1.5", 0},
        {"-", 0},
        {"+-3", 0},
        {"0x10", 0},
        {"1 2", 0},
        {"99999999999", 2147483647},  // an integer beyond int reads as its nearer end
        {"-99999999999", -2147483647 - 1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        spinEdit.SetText(c.text);
        EXPECT_EQ(spinEdit.Value(), c.value) << "text \"" << c.text << '"';
        EXPECT_EQ(spinEdit.Text(), c.text);
    }
    spinEdit.SetMinValue(-20);
    spinEdit.SetText("x");
    EXPECT_EQ(spinEdit.Value(), -20);
}

TEST_F(SpinEditOnForm, SettingTheValueClamps) {
    spinEdit.SetValue(900);
    EXPECT_EQ(spinEdit.Text(), "521");
    spinEdit.SetValue(-3);
    EXPECT_EQ(spinEdit.Text(), "0");
    spinEdit.SetValue(300);
    EXPECT_EQ(spinEdit.Text(), "300");
}

TEST_F(SpinEditOnForm, ClickingAnEnabledButtonClampsAnIntegerBeforeTheHandlerRuns) {
    ASSERT_TRUE(ShowActive(form.Widget()));
    struct Case {
        const char* typed;
        const char* after;
    };
    const Case cases[] = {
        {"900", "521"},
        {"-3", "0"},
        {"521", "521"},
        {"300", "300"},
        {"abc", "abc"},  // not an integer: stays as typed
        {"", ""},
        {"99999999999", "521"},
        {"-99999999999", "0"},
    };
    for (const Case& c : cases) {
        TypeOver(c.typed);
        ASSERT_EQ(spinEdit.Text(), c.typed);  // typing is never refused
        clicks = 0;
        QTest::mouseClick(enabledButton.Widget(), Qt::LeftButton);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(textSeenByHandler, c.after) << "typed \"" << c.typed << '"';
        EXPECT_EQ(spinEdit.Text(), c.after);
        EXPECT_EQ(QApplication::focusWidget(), enabledButton.Widget());
    }
}

TEST_F(SpinEditOnForm, ClickingADisabledButtonLeavesTheTextUntilTheFocusMoves) {
    ASSERT_TRUE(ShowActive(form.Widget()));
    TypeOver("900");
    QTest::mouseClick(disabledButton.Widget(), Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(QApplication::focusWidget(), Box());
    EXPECT_EQ(spinEdit.Text(), "900");
    EXPECT_EQ(spinEdit.Value(), 900);

    QTest::keyClick(Box(), Qt::Key_Tab);  // the focus leaves by the keyboard
    EXPECT_EQ(QApplication::focusWidget(), enabledButton.Widget());
    EXPECT_EQ(spinEdit.Text(), "521");
}

TEST_F(SpinEditOnForm, ArrowsAndUpDownKeysStepByOneAndClamp) {
    ASSERT_TRUE(ShowActive(form.Widget()));
    Box()->setFocus();
    struct Case {
        const char* text;
        int key;  // 0: the arrow buttons, by mouse
        bool up;
        const char* after;
    };
    const Case cases[] = {
        {"100", Qt::Key_Up, true, "101"},
        {"100", Qt::Key_Down, false, "99"},
        {"100", 0, true, "101"},
        {"100", 0, false, "99"},
        {"521", Qt::Key_Up, true, "521"},
        {"0", Qt::Key_Down, false, "0"},
        {"abc", Qt::Key_Up, true, "1"},       // from MinValue, as the text reads
        {"900", Qt::Key_Down, false, "521"},  // 899, clamped
        {"100", Qt::Key_PageUp, true, "100"},
        {"100", Qt::Key_PageDown, false, "100"},
    };
    for (const Case& c : cases) {
        spinEdit.SetText(c.text);
        if (c.key != 0) {
            QTest::keyClick(Box(), static_cast<Qt::Key>(c.key));
        } else {
            QTest::mouseClick(Box(), Qt::LeftButton, {},
                              Arrow(c.up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown));
        }
        EXPECT_EQ(spinEdit.Text(), c.after) << "from \"" << c.text << "\", key " << c.key;
    }
}
