/*
 * Checks a timer's settings through the QTimer behind it, then lets real time pass in the event
 * loop to see whether it keeps running.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <stdexcept>

#include "platform/form.h"
#include "platform/qt/widget.h"
#include "platform/timer.h"
#include "qt_test_support.h"

TEST(Timer, StartsOffAsAPreciseTimerOwnedByItsForm) {
    TForm form;
    TTimer timer(&form);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);
    EXPECT_EQ(platform_qt::Timer(timer)->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(platform_qt::Timer(timer)->parent(), platform_qt::Widget(form));
    // Setting the interval of a stopped timer must not start it.
    timer.SetInterval(50);
    EXPECT_EQ(timer.Interval(), 50);
    EXPECT_FALSE(timer.Enabled());
}

TEST(Timer, EnablingARunningTimerKeepsItsRhythmAndDisablingStopsIt) {
    TTimer timer(nullptr);
    timer.SetInterval(1000);
    timer.SetEnabled(true);
    ASSERT_TRUE(timer.Enabled());
    // Until 10 ms of the interval have gone, so that a restart would show.
    ASSERT_TRUE(
        QTest::qWaitFor([&timer] { return platform_qt::Timer(timer)->remainingTime() <= 990; }));
    // Remaining time only falls while the timer runs. It is at most 990 here, so a restart would
    // lift it back to about 1000 and fail the comparison below.
    const int remainingBefore = platform_qt::Timer(timer)->remainingTime();
    timer.SetEnabled(true);
    // A restart would give the full interval again.
    EXPECT_LE(platform_qt::Timer(timer)->remainingTime(), remainingBefore);
    EXPECT_TRUE(timer.Enabled());

    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Enabled());
    // QTimer reports -1 when it is inactive.
    EXPECT_EQ(platform_qt::Timer(timer)->remainingTime(), -1);
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Enabled());
}

TEST(Timer, RunsOnTimerOnEachEventAndGoesOnWhenTheHandlerFails) {
    ErrorRecorder errors;
    TTimer timer(nullptr);
    int events = 0;
    timer.OnTimer = [&events] {
        ++events;
        // Every event fails, so reaching three shows that an exception neither stops the timer nor
        // escapes the event loop.
        throw std::runtime_error("tick failed");
    };
    timer.SetInterval(1);
    timer.SetEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&events] { return events >= 3; }, 5000));
    EXPECT_TRUE(timer.Enabled());
    // Must hold before messages[0] is read, and shows that each failure was reported, not just the
    // first.
    ASSERT_GE(errors.messages.size(), 3u);
    EXPECT_EQ(errors.messages[0], "tick failed");
}
