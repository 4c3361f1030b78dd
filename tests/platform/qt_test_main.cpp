// The main of the Qt tests: the application object exists for the whole run, as it does in
// the program, and goes before the ball set.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "platform/application.h"

int main(int argc, char** argv) {
    // Headless unless told otherwise: the test list is read at build time, with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    testing::InitGoogleTest(&argc, argv);
    Application.Initialize(argc, argv);
    const int result = RUN_ALL_TESTS();
    Application.Finalize();
    return result;
}
