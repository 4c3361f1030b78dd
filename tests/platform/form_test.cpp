/*
 * Exercises a form and its child controls, mostly by setting state through the T classes and
 * reading it back from the QWidget that platform_qt::Widget gives for them. The arithmetic for
 * screen limits and for geometry texts is checked first in tables of numbers, then partly on a
 * real window. Tests that need layout, focus or resizing show the window and let Qt's event loop
 * run before they look. Controls are locals declared after the parent they are given, so C++
 * destroys them before it; the last test pins down that this order is required.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/button.h"
#include "platform/desktop/window_area.h"
#include "platform/font.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/panel.h"
#include "platform/qt/event_watcher.h"
#include "platform/qt/screen_hold.h"
#include "platform/qt/widget.h"
#include "platform/spin_edit.h"
#include "qt_test_support.h"

namespace {

// A form whose OnCreate looks at a control the derived class builds after TForm's part.
class CheckingForm : public TForm {
public:
    CheckingForm() : button(this) {
        button.SetCaption("built");
        // The handler is only stored here. The members already exist when the constructor body
        // runs, so the handler may use all of them whenever it is called later.
        OnCreate = [this] {
            ++creates;
            captionAtCreate = button.Caption();
        };
    }

    TButton button;
    int creates = 0;
    std::string captionAtCreate;
};

}  // namespace

TEST(Form, OnCreateFiresOnceAfterAllControlsAreBuilt) {
    auto form = MakeForm<CheckingForm>();
    EXPECT_EQ(form->creates, 1);
    EXPECT_EQ(form->captionAtCreate, "built");
}

TEST(Form, AFailingOnCreateGoesToTheErrorHandlerAndTheFormStays) {
    // Has to exist before the form is made, because the handler's exception is reported while
    // MakeForm runs.
    ErrorRecorder errors;
    class FailingForm : public TForm {
    public:
        FailingForm() {
            OnCreate = [] { throw std::runtime_error("no field"); };
        }
    };
    auto form = MakeForm<FailingForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(errors.messages, std::vector<std::string>{"no field"});
}

TEST(Form, IsASizeableWindowWithCaptionPositionAndClientSize) {
    TForm form;
    form.SetCaption("Simulationsfeld");
    form.SetPosition(196, 111);
    form.SetClientSize(675, 465);
    EXPECT_EQ(form.Caption(), "Simulationsfeld");
    EXPECT_TRUE(platform_qt::Widget(form)->isWindow());
    EXPECT_EQ(platform_qt::Widget(form)->pos(), QPoint(196, 111));
    EXPECT_EQ(form.ClientWidth(), 675);
    EXPECT_EQ(form.ClientHeight(), 465);
    // Zero and QWIDGETSIZE_MAX are Qt's values for a widget without limits. A client size set by
    // fixing the widget's size would change both, and the user could no longer resize the window.
    EXPECT_EQ(platform_qt::Widget(form)->minimumSize(), QSize(0, 0));
    EXPECT_EQ(platform_qt::Widget(form)->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST(Form, IsHeldToTheScreenItsSizeOrPositionWouldLeave) {
    struct Case {
        const char* what;
        TScreenBox frame;
        TScreenBox held;
    };
    const TScreenBox area{0, 24, 1024, 744};  // below a panel 24 pixels high
    // Boxes are left, top, width, height. The size is cut to the area first, then the box is moved
    // inside. Sticking out right and below: left becomes 0 + 1024 - 675 = 349 and top 24 + 744 -
    // 465 = 303. The last case has a left plus width beyond int, so the sum must not be formed in
    // plain int.
    const Case cases[] = {
        {"fits", {196, 111, 675, 465}, {196, 111, 675, 465}},
        {"fills it exactly", {0, 24, 1024, 744}, {0, 24, 1024, 744}},
        {"too large", {0, 0, 100000, 100000}, {0, 24, 1024, 744}},
        {"too wide, moved in", {900, 100, 2000, 300}, {0, 100, 1024, 300}},
        {"sticks out right and below", {800, 700, 675, 465}, {349, 303, 675, 465}},
        {"left of and above it", {-5000, -70, 675, 465}, {0, 24, 675, 465}},
        {"at the ends of int",
         {2147483647, -2147483647 - 1, 2147483647, 2147483647},
         {0, 24, 1024, 744}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HoldWithin(c.frame, area), c.held) << c.what;
    }

    // A window asked for far larger than the screen (as -geometry or a scale factor asks)
    // comes up no larger than the screen, its minimum size given up where it must be.
    TForm form;
    form.SetMinClientSize(337, 438);
    form.SetClientSize(100000, 100000);
    form.Show();
    // The available geometry leaves out panels and the like, and frameGeometry includes the title
    // bar and borders, so the client area has to leave room for the frame.
    const QRect screen = platform_qt::Widget(form)->screen()->availableGeometry();
    EXPECT_LE(platform_qt::Widget(form)->frameGeometry().width(), screen.width());
    EXPECT_LE(platform_qt::Widget(form)->frameGeometry().height(), screen.height());
    EXPECT_TRUE(screen.contains(platform_qt::Widget(form)->frameGeometry()));
    // The minimum width fits and must survive; just the height may have been lowered to fit.
    EXPECT_EQ(form.MinClientWidth(), 337);
    EXPECT_LE(form.MinClientHeight(), screen.height());

    // So is the size -geometry asks for, before the window is shown at all.
    TForm asked;
    asked.SetClientSize(675, 465);
    QWidget& window = *platform_qt::Widget(asked);
    int resizes = 0;
    QSize largest;
    // Records the largest size seen in any resize, not just the final one, so a short-lived
    // oversized window is caught too. The captured locals are declared before the watcher and
    // therefore outlive it.
    const platform_detail::EventWatcher watcher(&window, QEvent::Resize, [&] {
        ++resizes;
        largest = largest.expandedTo(window.size());
    });
    platform_detail::ShowHeldToScreen(window, ParseGeometry("100000x100000-0-0"));
    QApplication::processEvents();
    EXPECT_EQ(window.frameGeometry(), screen);
    // Without a resize, largest would still be QSize's initial -1 by -1 and the two checks below
    // would pass without proving anything.
    EXPECT_GT(resizes, 0);
    EXPECT_LE(largest.width(), screen.width());
    EXPECT_LE(largest.height(), screen.height());
}

TEST(Form, TakesTheGeometryOptionOutOfQtsHandsAndAppliesItAsXDoes) {
    using G = TAskedGeometry;
    struct Parsed {
        const char* text;
        std::optional<G> asked;
    };
    // Expected values are width, height, x, y, then whether x counts from the right and y from the
    // bottom. The flags are needed because -0 and +0 give the same number but name different
    // edges. Parts not asked for stay empty, a number too large for int becomes 2147483647, and a
    // text that does not match as a whole gives nothing.
    const Parsed parsed[] = {
        {"100000x100000+0+0", G{100000, 100000, 0, 0, false, false}},
        {"=640X480", G{640, 480, {}, {}, false, false}},
        {"+10-20", G{{}, {}, 10, 20, false, true}},
        {"300x200-0+5", G{300, 200, 0, 5, true, false}},
        {"99999999999999x1", G{2147483647, 1, {}, {}, false, false}},
        {"", std::nullopt},
        {"640", std::nullopt},
        {"640x", std::nullopt},
        {"x480", std::nullopt},
        {"640x480+10", std::nullopt},
        {"640x480+10+20junk", std::nullopt},
        {"-640x480", std::nullopt},
    };
    for (const Parsed& c : parsed) {
        EXPECT_EQ(ParseGeometry(c.text), c.asked) << c.text;
    }

    // Offsets count from the edge they name, the size is the client area's.
    const TScreenBox screen{0, 0, 1024, 768};
    const TScreenBox client{196, 111, 675, 465};
    struct Applied {
        const char* text;
        TScreenBox box;
    };
    // Parts the text leaves out come from client. For 100x50-10-20 the left is 1024 - 10 - 100 =
    // 914 and the top 768 - 20 - 50 = 698. In the last case 1024 - 2147483647 - 2147483647 lies
    // below int's range and is held at its lowest value.
    const Applied applied[] = {
        {"640x480", {196, 111, 640, 480}},
        {"+0+0", {0, 0, 675, 465}},
        {"-0-0", {349, 303, 675, 465}},
        {"100x50-10-20", {914, 698, 100, 50}},
        {"2147483647x2147483647-2147483647-2147483647",
         {-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647}},
    };
    for (const Applied& c : applied) {
        EXPECT_EQ(ApplyGeometry(*ParseGeometry(c.text), client, screen), c.box) << c.text;
    }

    // Qt never sees them: it would apply them to the window as it shows it, past the hold.
    std::string words[] = {"simulationsfeld",  "-geometry",   "1x1",      "--start",
                           "--geometry",       "640x480+0+0", "-style",   "fusion",
                           "-qwindowgeometry", "nonsense",    "-geometry"};
    // Holds pointers into the strings of words, which must stay alive and unmoved while argv is
    // used.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    // Like main's argv, the array ends in a null pointer that argc does not count.
    argv.push_back(nullptr);
    int argc = static_cast<int>(argv.size()) - 1;
    // The valid sizes given earlier do not outlast the later "nonsense", so the result is empty.
    // Three options go together with their values, taking argc from 11 to 5; the final -geometry
    // has no value after it and stays.
    EXPECT_EQ(platform_detail::TakeGeometryArguments(argc, argv.data()), std::nullopt);
    EXPECT_EQ(
        std::vector<std::string>(argv.data(), argv.data() + argc),
        (std::vector<std::string>{"simulationsfeld", "--start", "-style", "fusion", "-geometry"}));
    EXPECT_EQ(argv[static_cast<std::size_t>(argc)], nullptr);
    // Reuses the array for a single option with a valid value: the program name stays in argv[0],
    // and both other words are taken out.
    argc = 3;
    argv[1] = words[4].data();
    argv[2] = words[5].data();
    EXPECT_EQ(platform_detail::TakeGeometryArguments(argc, argv.data()),
              (G{640, 480, 0, 0, false, false}));
    EXPECT_EQ(argc, 1);
}

TEST(Form, AlignedControlsFollowTheClientArea) {
    TForm form;
    form.SetClientSize(675, 465);
    TImage field(&form);
    TPanel panel(&form);
    TLabel free(&form);
    field.SetBounds(0, 0, 560, 465);
    field.SetAlign(alClient);
    panel.SetBounds(560, 0, 115, 465);
    panel.SetAlign(alRight);
    free.SetBounds(3, 4, 20, 13);

    ASSERT_TRUE(ShowActive(platform_qt::Widget(form)));
    struct Size {
        int width, height;
    };
    // The panel keeps its 115 pixels at the right edge and the field gets the rest. At a width of
    // 50 nothing is left: the field is 0 wide, not negative, and the panel starts at 50 - 115 =
    // -65.
    for (const Size client : {Size{675, 465}, Size{900, 600}, Size{300, 200}, Size{100, 50}}) {
        SCOPED_TRACE(client.width);
        platform_qt::Widget(form)->resize(client.width, client.height);  // as the user resizes it
        // A shown window's resize may arrive later through the event loop, so wait for it before
        // reading any geometry.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.ClientWidth() == client.width; }));
        QApplication::processEvents();
        EXPECT_EQ(platform_qt::Widget(panel)->geometry(),
                  QRect(client.width - 115, 0, 115, client.height));
        EXPECT_EQ(platform_qt::Widget(field)->geometry(),
                  QRect(0, 0, std::max(client.width - 115, 0), client.height));
        EXPECT_EQ(platform_qt::Widget(free)->pos(), QPoint(3, 4));
    }
}

TEST(Form, ALabelFollowsItsCaptionInTheFontItInheritsFromItsPlace) {
    TForm form;
    TLabel label(&form);
    label.SetBounds(15, 28, 8, 13);
    label.SetCaption("Vx:");
    const QSize designed = platform_qt::Widget(label)->sizeHint();
    EXPECT_EQ(QSize(label.Width(), label.Height()), designed);
    // Set on the form alone: the label has no font of its own, so it must take this one over and
    // measure its caption again, growing from its fixed top left corner.
    form.SetFont(TFont{"MS Sans Serif", -33, clWindowText});  // three times the designed
    EXPECT_GT(label.Width(), designed.width());
    EXPECT_EQ(QSize(label.Width(), label.Height()), platform_qt::Widget(label)->sizeHint());
    EXPECT_EQ(QPoint(label.Left(), label.Top()), QPoint(15, 28));
}

TEST(Form, TabOrderFollowsTheTabOrderValuesAndTheFirstStopHasTheFocus) {
    TForm form;
    form.SetClientSize(300, 300);
    TPanel panel(&form);
    panel.SetBounds(0, 0, 300, 300);
    TSpinEdit a(&panel), b(&panel), c(&panel);
    TButton d(&panel), e(&panel);
    a.SetBounds(10, 10, 57, 22);
    b.SetBounds(10, 40, 57, 22);
    c.SetBounds(10, 70, 57, 22);
    d.SetBounds(10, 100, 75, 25);
    e.SetBounds(10, 130, 75, 25);
    // Placed top to bottom, visited c, a, e, b; d is disabled and skipped.
    c.SetTabOrder(0);
    a.SetTabOrder(1);
    e.SetTabOrder(2);
    b.SetTabOrder(3);
    d.SetTabOrder(4);
    d.SetEnabled(false);
    // Called once the controls and their tab order values are in place, and before the window is
    // shown and given focus.
    form.AfterConstruction();
    ASSERT_TRUE(ShowActive(platform_qt::Widget(form)));

    const std::vector<QWidget*> expected{platform_qt::Widget(c), platform_qt::Widget(a),
                                         platform_qt::Widget(e), platform_qt::Widget(b),
                                         platform_qt::Widget(c)};
    // Starts with the control focused on showing; four Tab presses then give five entries, the
    // last being c again, which shows that the order wraps around.
    std::vector<QWidget*> visited{QApplication::focusWidget()};
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(form.ActiveControl(), &c);
}

TEST(Form, AScreenReaderSeesAWindowWithAGroupAnImageAndLabelledControls) {
    TForm form;
    TImage field(&form);
    TPanel panel(&form);
    TLabel caption(&panel), loose(&panel);
    TSpinEdit spinEdit(&panel);
    caption.SetCaption("x:");
    caption.SetFocusControl(&spinEdit);
    loose.SetCaption("y:");
    spinEdit.SetAccessibleName("x, ball 1 x position");
    form.SetCaption("Simulationsfeld");

    // A plain top-level widget would be a filler and the panel's frame a frame: window roles.
    EXPECT_EQ(AccessibleOf(form)->role(), QAccessible::Window);
    EXPECT_EQ(AccessibleOf(form)->text(QAccessible::Name), "Simulationsfeld");
    EXPECT_EQ(AccessibleOf(panel)->role(), QAccessible::Grouping);
    EXPECT_EQ(AccessibleOf(field)->role(), QAccessible::Graphic);
    EXPECT_EQ(AccessibleOf(caption)->role(), QAccessible::StaticText);
    EXPECT_EQ(AccessibleOf(caption)->text(QAccessible::Name), "x:");

    ExpectLabelOf(caption, spinEdit);
    // The name set explicitly wins over the caption "x:" of the label tied to the control.
    EXPECT_EQ(AccessibleOf(spinEdit)->text(QAccessible::Name), "x, ball 1 x position");
    EXPECT_TRUE(AccessibleOf(loose)->relations(QAccessible::Labelled).empty());
}

TEST(ControlOwnership, ChildrenGoBeforeTheirParentAndTheOtherOrderStopsAtTheCause) {
    {
        // Children first, as a form's members go: nothing is left behind.
        TForm form;
        auto panel = std::make_unique<TPanel>(&form);
        auto button = std::make_unique<TButton>(panel.get());
        // Resetting by hand, button before panel, leaves the form alive so that its control list
        // can be checked afterwards.
        button.reset();
        panel.reset();
        EXPECT_TRUE(form.Controls().empty());
    }
    // Threadsafe (a new process of the test program) where the program can start itself
    // again; under an emulator that cannot, a fork of this one.
    GTEST_FLAG_SET(death_test_style,
                   std::getenv("SIMULATIONSFELD_NO_REEXEC") != nullptr ? "fast" : "threadsafe");
    // The statement runs in a child process, so its abort does not end this test. The text is a
    // regular expression matched against the child's error output, hence the escaped parentheses.
    EXPECT_DEATH(
        {
            TForm form;
            auto* panel = new TPanel(&form);
            new TButton(panel);
            delete panel;  // the button still lives
        },
        "TWinControl destroyed before its 1 child control\\(s\\): destroy the children first");
}
