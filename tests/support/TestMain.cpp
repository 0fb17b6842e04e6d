// Entry point of every test program: a fixed locale (fr_FR) and time zone (Europe/Paris),
// Qt's offscreen platform, and one application object for the whole run.

#include <QLocale>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#ifdef ORVANE_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
    setenv("TZ", "Europe/Paris", 1);
    tzset();
    setenv("LC_ALL", "fr_FR.UTF-8", 0);
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    return RUN_ALL_TESTS();
}
