#include <QApplication>
#include <gtest/gtest.h>

// Widget tests need an application object; the offscreen platform keeps them headless.
int main(int argc, char** argv)
{
    // A developer's character-set choice must not reach the tests.
    qunsetenv("TESSA_CODEPAGE");
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
