/*
 * Presses one button by mouse, space key, accessibility action and direct call, and checks that
 * each way gives the same result. A spin edit on the same form holds text above its maximum, so
 * whether that text has been corrected tells whether the focus really left it. The button's
 * handler records the focus and the text as it runs, and the tests compare them afterwards. Both
 * tests need the form shown and active first, since keyboard focus goes only to an active window.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QApplication>
#include <QTest>

#include <string>

#include "platform/button.h"
#include "platform/form.h"
#include "platform/qt/widget.h"
#include "platform/spin_edit.h"
#include "qt_test_support.h"

namespace {

enum class Way { Mouse, SpaceKey, AccessiblePress, Code };

struct ButtonOnForm : testing::TestWithParam<Way> {
    // Declared before the two controls, which take its address; members are destroyed in reverse
    // order, so the controls go before their form.
    TForm form;
    TSpinEdit spinEdit{&form};
    TButton button{&form};
    int clicks = 0;
    QWidget* focusInHandler = nullptr;
    std::string textInHandler;

    ButtonOnForm() {
        form.SetClientSize(200, 100);
        spinEdit.SetBounds(10, 10, 57, 22);
        spinEdit.SetMaxValue(521);
        button.SetBounds(10, 40, 75, 25);
        button.SetCaption("Start");
        button.OnClick = [this] {
            ++clicks;
            focusInHandler = QApplication::focusWidget();
            textInHandler = spinEdit.Text();
        };
        form.AfterConstruction();
    }

    // Clicks the button the given way; the keyboard way needs the focus on it first.
    void Click(Way way) {
        QWidget* widget = platform_qt::Widget(button);
        switch (way) {
            case Way::Mouse:
                QTest::mouseClick(widget, Qt::LeftButton);
                break;
            case Way::SpaceKey:
                widget->setFocus();
                QTest::keyClick(widget, Qt::Key_Space);
                break;
            case Way::AccessiblePress: {
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
                ASSERT_NE(accessible, nullptr);
                ASSERT_NE(accessible->actionInterface(), nullptr);
                // The wait compares with the count at this moment, not with zero, so it also works
                // after earlier clicks. With the button disabled no click comes and it runs out
                // after 500 ms; the result is dropped because the tests check the count
                // themselves.
                const int before = clicks;
                accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                // The press is animated: the click comes when the button is let go.
                [[maybe_unused]] const bool clicked =
                    QTest::qWaitFor([&] { return clicks != before; }, 500);
                break;
            }
            case Way::Code:  // TButton::Click, as the program's --start presses Start
                button.Click();
                break;
        }
    }
};

}  // namespace

TEST_P(ButtonOnForm, AnEnabledButtonTakesTheFocusBeforeItsHandlerRuns) {
    ASSERT_TRUE(ShowActive(platform_qt::Widget(form)));
    EXPECT_EQ(button.Caption(), "Start");
    platform_qt::Widget(spinEdit)->setFocus();
    spinEdit.SetText("900");
    Click(GetParam());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(focusInHandler, platform_qt::Widget(button));
    if (GetParam() != Way::SpaceKey) {  // by the keyboard the focus had left before
        // 900 is above the maximum of 521, so reading 521 here means the edit had already lost the
        // focus and corrected its text when the handler ran.
        EXPECT_EQ(textInHandler, "521");
    }
}

TEST_P(ButtonOnForm, ADisabledButtonTakesNeitherTheClickNorTheFocus) {
    ASSERT_TRUE(ShowActive(platform_qt::Widget(form)));
    button.SetEnabled(false);
    EXPECT_FALSE(button.Enabled());
    platform_qt::Widget(spinEdit)->setFocus();
    spinEdit.SetText("900");
    Click(GetParam());
    EXPECT_EQ(clicks, 0);
    if (GetParam() != Way::SpaceKey) {
        EXPECT_EQ(QApplication::focusWidget(), platform_qt::Widget(spinEdit));
        EXPECT_EQ(spinEdit.Text(), "900");
    }
    // The same press must count once the button is enabled again, which shows that the zero above
    // came from the disabled state and not from a press that never arrived.
    button.SetEnabled(true);
    Click(GetParam());
    EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, ButtonOnForm,
                         testing::Values(Way::Mouse, Way::SpaceKey, Way::AccessiblePress,
                                         Way::Code),
                         [](const auto& test) {
                             switch (test.param) {
                                 case Way::Mouse:
                                     return "Mouse";
                                 case Way::SpaceKey:
                                     return "SpaceKey";
                                 case Way::AccessiblePress:
                                     return "AccessiblePress";
                                 case Way::Code:
                                     return "Code";
                             }
                             return "";
                         });
