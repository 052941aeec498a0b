// The main of every test executable: the tests run in a home of the process's own
// (PrivateHome.h); the window tests with one application object, offscreen.
#include <gtest/gtest.h>

#include "PrivateHome.h"

#ifdef TAV_TEST_WIDGETS
#include <QApplication>
#endif

int main(int argc, char** argv) {
    const PrivateHome home(TAV_TEST_HOMES);
#ifdef TAV_TEST_WIDGETS
    // Offscreen, on the screen that the environment describes where it names one; on the
    // display that tests/framed-windows.sh started for the tests of framed windows.
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")) &&
        !qEnvironmentVariableIsSet("TAV_FRAMED_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
