/*
 * Drives a spin edit with simulated keys and mouse clicks, and through the interfaces a screen
 * reader uses, then compares the raw text with the integer read from it. The two may differ: the
 * text holds whatever was typed, and it is brought into range when the focus leaves, on a step, by
 * SetValue, by CommitValue or by a value written through accessibility. The fixture starts each
 * test at 100 in a range of 0 to 521. Tests about focus call ShowActive first; those that write
 * through accessibility leave the window unshown, so no change of focus can do the clamping for
 * them.
 */
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVariant>

#include <limits>
#include <string>

#include "platform/button.h"
#include "platform/form.h"
#include "platform/qt/widget.h"
#include "platform/spin_edit.h"
#include "qt_test_support.h"

namespace {

// A spin edit with the range of an x position, an enabled and a disabled button.
struct SpinEditOnForm : testing::Test {
    // Declared before the controls, so it is destroyed after them; they are built with its
    // address.
    TForm form;
    TSpinEdit spinEdit{&form};
    TButton enabledButton{&form};
    TButton disabledButton{&form};
    int clicks = 0;
    // The text at the moment OnClick runs, which tells a clamp before the handler from one after
    // it.
    std::string textSeenByHandler;

    // The value is set after both bounds because SetValue clamps to the range in force. The tab
    // order matters too: the spin edit gets the focus when the window opens, and Tab goes from it
    // to the enabled button.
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
        // Shares the counter with the enabled button, so a click that got through to the disabled
        // one would show up in clicks.
        disabledButton.OnClick = [this] { ++clicks; };
        form.AfterConstruction();
    }

    QWidget* Box() const { return platform_qt::Widget(spinEdit); }
    // The line edit inside the box, needed for what the text selection looks like and for clicks
    // that land on the text.
    QLineEdit* Edit() const { return Box()->findChild<QLineEdit*>(); }
    // What a screen reader reads and writes.
    QAccessibleInterface* Accessible() const {
        // Qt keeps and owns the interface, so callers must not delete it.
        return QAccessible::queryAccessibleInterface(Box());
    }

    // Focuses the spin edit and types over its text, as a user would.
    void TypeOver(const std::string& text) {
        Box()->setFocus();
        QTest::keyClick(Box(), Qt::Key_A, Qt::ControlModifier);
        // A step of its own because an empty text sends no keys afterwards: without it the case ""
        // would keep the previous text.
        QTest::keyClick(Box(), Qt::Key_Delete);
        QTest::keyClicks(Box(), QString::fromStdString(text));
    }

    // Centre of an arrow button in the box's own coordinates, as the current style lays it out.
    // The option is filled in by hand, with frame and arrow symbols, since the style computes the
    // rectangles from these.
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
    // Blanks around the number and one sign are accepted; anything else that is not a whole
    // decimal integer gives MinValue, here 0. The lowest int is written as -2147483647 - 1 because
    // 2147483648 does not fit an int, so negating it would give a wider type.
    const Case cases[] = {
        {"100", 100},
        {"0", 0},
        {"-5", -5},
        {"+7", 7},
        {" 42 ", 42},
        {"\t42\t", 42},  // as a paste from a table brings it
        {"900", 900},    // not clamped by reading: only leaving the control clamps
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
        // Reading must not rewrite the text: "+7" stays "+7" though it reads as 7.
        EXPECT_EQ(spinEdit.Text(), c.text);
    }
    // With a minimum of 0 a failed read looks like a plain zero; -20 shows that the result really
    // is MinValue.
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
    // A range set the wrong way round (a caller moving it, the minimum first) holds its lower
    // bound, which is also what Value reads from a text without an integer.
    spinEdit.SetMinValue(10);
    spinEdit.SetMaxValue(5);
    // 7 lies below the minimum of 10 and above the maximum of 5, so the result depends on which
    // bound wins.
    spinEdit.SetValue(7);
    EXPECT_EQ(spinEdit.Text(), "10");
    EXPECT_EQ(spinEdit.Value(), 10);
}

// The click takes the focus from the spin edit, which clamps as it loses it, so the handler
// already sees 521 for a typed 900. A handler that reads the values relies on this order.
TEST_F(SpinEditOnForm, ClickingAnEnabledButtonClampsAnIntegerBeforeTheHandlerRuns) {
    ASSERT_TRUE(ShowActive(platform_qt::Widget(form)));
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
        // Reset for each row, so that the count of 1 shows exactly one click per press.
        clicks = 0;
        QTest::mouseClick(platform_qt::Widget(enabledButton), Qt::LeftButton);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(textSeenByHandler, c.after) << "typed \"" << c.typed << '"';
        EXPECT_EQ(spinEdit.Text(), c.after);
        EXPECT_EQ(QApplication::focusWidget(), platform_qt::Widget(enabledButton));
    }
}

// A disabled button takes no focus, so clicking it gives the spin edit no occasion to clamp, and
// Value reports 900 although the maximum is 521.
TEST_F(SpinEditOnForm, ClickingADisabledButtonLeavesTheTextUntilTheFocusMoves) {
    ASSERT_TRUE(ShowActive(platform_qt::Widget(form)));
    TypeOver("900");
    QTest::mouseClick(platform_qt::Widget(disabledButton), Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(QApplication::focusWidget(), Box());
    EXPECT_EQ(spinEdit.Text(), "900");
    EXPECT_EQ(spinEdit.Value(), 900);

    QTest::keyClick(Box(), Qt::Key_Tab);  // the focus leaves by the keyboard
    EXPECT_EQ(QApplication::focusWidget(), platform_qt::Widget(enabledButton));
    EXPECT_EQ(spinEdit.Text(), "521");
}

// A step starts from the integer that Value reads, adds or subtracts one and clamps the result. So
// "900" goes down to 899 and ends at 521, while "abc" counts as 0 and goes up to 1. The page keys
// leave the text alone.
TEST_F(SpinEditOnForm, ArrowsAndUpDownKeysStepByOneAndClamp) {
    ASSERT_TRUE(ShowActive(platform_qt::Widget(form)));
    Box()->setFocus();
    struct Case {
        const char* text;
        int key;  // 0: the arrow buttons, by mouse
        // Picks the arrow in the mouse rows; in the key rows the key alone decides the direction.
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
        // SetText does not clamp, which lets a row start outside the range.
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

TEST_F(SpinEditOnForm, AScreenReaderReadsTheOwnIntegerAndRangeAndWritesItClamped) {
    QAccessibleInterface* accessible = Accessible();
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::SpinBox);
    QAccessibleValueInterface* value = accessible->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue(), QVariant(100));
    EXPECT_EQ(value->minimumValue(), QVariant(0));
    EXPECT_EQ(value->maximumValue(), QVariant(521));
    EXPECT_EQ(value->minimumStepSize(), QVariant(1));
    spinEdit.SetText("900");  // as Value reads it: not clamped before the focus leaves
    EXPECT_EQ(value->currentValue(), QVariant(900));
    spinEdit.SetText("abc");
    EXPECT_EQ(value->currentValue(), QVariant(0));

    // AT-SPI writes doubles; the spin edit never had the focus.
    struct Case {
        // A variant, so that a row can also hold something that is no number at all.
        QVariant written;
        const char* after;
    };
    // The number is rounded to an integer and clamped. 1e12 and -1e300 lie far outside int, where
    // a plain cast has no defined result; they must still land on the nearer bound.
    const Case cases[] = {
        {900.0, "521"},
        {-3.0, "0"},
        {300.0, "300"},
        {12.6, "13"},
        {12.5, "12"},  // halves to even
        {1e12, "521"},
        {-1e300, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "77"},  // no number: nothing changes
        {QVariant("x"), "77"},
    };
    for (const Case& c : cases) {
        // No accepted row ends at 77, so finding it afterwards means that the write was refused.
        spinEdit.SetText("77");
        value->setCurrentValue(c.written);
        EXPECT_EQ(spinEdit.Text(), c.after) << c.written.toString().toStdString();
    }
    // Without the focus there was none to lose, so the write itself did the clamping.
    EXPECT_NE(QApplication::focusWidget(), Box());
}

TEST_F(SpinEditOnForm, IncreaseAndDecreaseStepByOneAsTheArrowsDo) {
    QAccessibleActionInterface* actions = Accessible()->actionInterface();
    ASSERT_NE(actions, nullptr);
    const QString increase = QAccessibleActionInterface::increaseAction();
    const QString decrease = QAccessibleActionInterface::decreaseAction();
    EXPECT_TRUE(actions->actionNames().contains(increase));
    EXPECT_TRUE(actions->actionNames().contains(decrease));
    struct Case {
        const char* text;
        bool up;
        const char* after;
    };
    // The same starting texts and results as for the arrows, reached here without any key, mouse
    // or focus.
    const Case cases[] = {
        {"100", true, "101"}, {"100", false, "99"}, {"521", true, "521"},
        {"0", false, "0"},    {"abc", true, "1"},   {"900", false, "521"},
    };
    for (const Case& c : cases) {
        spinEdit.SetText(c.text);
        actions->doAction(c.up ? increase : decrease);
        EXPECT_EQ(spinEdit.Text(), c.after) << "from \"" << c.text << "\", up " << c.up;
    }
}

// Text written this way bypasses typing and focus, so an out-of-range number stays visible until
// CommitValue. That call returns the clamped integer and rewrites the text only if it holds one:
// "900" becomes "521", but "abc" returns 0 and stays.
TEST_F(SpinEditOnForm, TextWrittenWithoutTheFocusStaysUntilCommitValueClampsIt) {
    QAccessibleEditableTextInterface* editable = Accessible()->editableTextInterface();
    QAccessibleTextInterface* text = Accessible()->textInterface();
    ASSERT_NE(editable, nullptr);
    ASSERT_NE(text, nullptr);
    struct Case {
        const char* written;
        int value;
        const char* shown;
    };
    const Case cases[] = {
        {"900", 521, "521"}, {"-3", 0, "0"},
        {"300", 300, "300"}, {"abc", 0, "abc"},  // not an integer: stays, and reads as MinValue
        {"", 0, ""},         {"99999999999", 521, "521"},
    };
    for (const Case& c : cases) {
        // Replaces everything from the first character to the last. After the row "" the count is
        // 0, so the next write is a pure insertion.
        editable->replaceText(0, text->characterCount(), QString::fromUtf8(c.written));
        EXPECT_EQ(spinEdit.Text(), c.written);
        EXPECT_EQ(text->text(0, text->characterCount()).toStdString(), c.written);
        EXPECT_EQ(spinEdit.CommitValue(), c.value) << "written \"" << c.written << '"';
        EXPECT_EQ(spinEdit.Text(), c.shown);
    }
    EXPECT_NE(QApplication::focusWidget(), Box());
}

TEST_F(SpinEditOnForm, FocusArrivingOtherThanByAClickSelectsTheText) {
    ASSERT_TRUE(ShowActive(platform_qt::Widget(form)));  // the window opens with the focus here
    ASSERT_EQ(QApplication::focusWidget(), Box());
    EXPECT_EQ(Edit()->selectedText(), "100");
    // With the whole text selected the key leaves "5"; a caret at the end would have made it
    // "1005".
    QTest::keyClick(Box(), Qt::Key_5);  // typing replaces it
    EXPECT_EQ(spinEdit.Text(), "5");

    QTest::keyClick(Box(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), platform_qt::Widget(enabledButton));
    QTest::keyClick(platform_qt::Widget(enabledButton), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), Box());
    // 5 is within the range, so leaving the control did not change the text, and coming back by
    // keyboard selects it again.
    EXPECT_EQ(Edit()->selectedText(), "5");

    enabledButton.SetFocus();
    spinEdit.SetFocus();
    EXPECT_TRUE(spinEdit.Focused());
    EXPECT_EQ(Edit()->selectedText(), "5");
    // A click puts the caret where it falls.
    enabledButton.SetFocus();
    // Sent to the inner line edit, where a real click on the text lands; the focus is still
    // reported for the box around it.
    QTest::mouseClick(Edit(), Qt::LeftButton, {}, QPoint(4, Edit()->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), Box());
    EXPECT_FALSE(Edit()->hasSelectedText());
}

// Neither writing a value nor stepping may change a disabled spin edit, though its interfaces can
// still be obtained and called.
TEST_F(SpinEditOnForm, ADisabledSpinEditTakesNoValueFromAScreenReader) {
    spinEdit.SetEnabled(false);
    QAccessibleInterface* accessible = Accessible();
    accessible->valueInterface()->setCurrentValue(300.0);
    EXPECT_EQ(spinEdit.Text(), "100");
    accessible->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    // A second decrease, so that steps wrongly carried out could not cancel out: one up and two
    // down would leave 99.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(spinEdit.Text(), "100");
}
