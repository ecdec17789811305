#include "common/program_end.h"

#include <QApplication>
#include <gtest/gtest.h>

// Shared main of every test program: a QApplication on the offscreen platform, then the tests.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Numora"));
    // The program's end exits the process with status 0, which would count as a pass and skip every
    // test after it; in the tests an end throws, and a test that did not expect it fails.
    setEndProgramHook([] { throw ProgramEnded(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
