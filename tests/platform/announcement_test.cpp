#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>

#include "platform/announcement.h"
#include "platform/form.h"
#include "platform/qt/widget.h"
#include "qt_test_support.h"

// A notification a screen reader speaks when it is shown: nothing to see, click or focus,
// shown with its first message and again with each one after.
TEST(Announcement, IsAnUnseenNotificationShownWithEachMessage) {
    TForm form;
    TAnnouncement announcement(&form);
    form.AfterConstruction();
    form.Show();
    EXPECT_EQ(AccessibleOf(announcement)->role(), QAccessible::Notification);
    EXPECT_EQ(announcement.Width(), 0);
    EXPECT_EQ(announcement.Height(), 0);
    EXPECT_EQ(platform_qt::Widget(announcement)->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(platform_qt::Widget(announcement)->isVisible());
    EXPECT_EQ(announcement.Message(), "");

    for (const char* message : {"Running. Ball 1 at 100, 210", "Paused", "Paused"}) {
        SCOPED_TRACE(message);
        announcement.Announce(message);
        EXPECT_EQ(announcement.Message(), message);
        EXPECT_EQ(AccessibleOf(announcement)->text(QAccessible::Name).toStdString(), message);
        EXPECT_TRUE(platform_qt::Widget(announcement)->isVisible());
        EXPECT_EQ(announcement.Width(), 0);
    }
}
