#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

// Tests that talk to mocked D-Bus services: the program starts itself again
// under dbus-run-session, so that it never reaches the desktop's own bus.
int main(int argc, char** argv)
{
    const char* privateBus = std::getenv("TESSA_PRIVATE_BUS");
    if (privateBus == nullptr || std::strcmp(privateBus, "1") != 0) {
        ::setenv("TESSA_PRIVATE_BUS", "1", 1);
        std::vector<char*> args{const_cast<char*>("dbus-run-session"), const_cast<char*>("--")};
        args.insert(args.end(), argv, argv + argc);
        args.push_back(nullptr);
        ::execvp("dbus-run-session", args.data());
        // No dbus-run-session: the tests report what is missing.
        ::setenv("TESSA_PRIVATE_BUS", "0", 1);
    }
    // A developer's character-set choice must not reach the tests.
    qunsetenv("TESSA_CODEPAGE");
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
