// Qt's messages of its start are held while it starts and go out once it is over: each once,
// with the control characters of the outside input Qt repeats shown escaped. A program of its
// own, since the start is the application object's, made once a process.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtGlobal>

#include <string>

#include "platform/qt/qt_messages.h"

namespace {

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

TEST(QtStartMessages, AreHeldUntilTheStartIsOverAndThenSaidOnceEscaped) {
#ifdef _WIN32
    GTEST_SKIP() << "Qt writes its messages to the debugger where no console is attached";
#endif
    // A value Qt does not know, which it repeats in a warning as it builds the application.
    ASSERT_TRUE(qputenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "bogus\x1b[31m"));
    char name[] = "qt_start_messages_test";
    char* argv[] = {name, nullptr};
    int argc = 1;
    platform_detail::InstallQtMessageRules(argv[0]);
    testing::internal::CaptureStderr();
    QApplication application(argc, argv);
    const std::string whileStarting = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    platform_detail::EndQtStart();
    const std::string afterTheStart = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    qWarning("after the start");  // from here on, straight out
    const std::string later = testing::internal::GetCapturedStderr();

    EXPECT_EQ(whileStarting, "");
    const std::string warning = "Unknown scale factor rounding policy: bogus\\e[31m.";
    EXPECT_EQ(Count(afterTheStart, warning), 1u) << afterTheStart;
    EXPECT_EQ(afterTheStart.find('\x1b'), std::string::npos) << afterTheStart;
    EXPECT_EQ(later, "after the start\n");
}
