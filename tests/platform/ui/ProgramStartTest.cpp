/*
 * Checks which command lines a ProgramStart lets through, where std::nullopt from its answer()
 * means that the program goes on. A helper turns each list of arguments into the argc and argv of
 * a main function, and the tests then read the options back from the same object.
 */
#include "platform/ui/ProgramStart.h"

#include <QByteArrayList>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <vector>

using namespace orvane::platform;

namespace {

// The answers themselves end the program: the programs' own tests see them. Here, what goes on.
std::optional<int> answer(ProgramStart& start, const QByteArrayList& arguments) {
    QByteArrayList copies = arguments;
    std::vector<char*> argv;
    // The loop runs over the non-const copies, so argv points at writable bytes that live until
    // this function returns.
    for (QByteArray& argument : copies)
        argv.push_back(argument.data());
    // The closing null is not counted in argc, as for a real main.
    argv.push_back(nullptr);
    return start.answer(int(arguments.size()), argv.data());
}

TEST(ProgramStartTest, QtsOptionsAndTheProgramsOwnGoOnAndItsDesktopFileIsTold) {
    ProgramStart start({.name = "OrvaneHub",
                        .description = "Le compagnon.",
                        .options = {QCommandLineOption("login-item", "À l'ouverture de session.")},
                        .desktopFileName = "org.orvane.OrvaneHub"});
    EXPECT_EQ(answer(start, {"OrvaneHub", "-platform", "offscreen", "--login-item", "-style=Fusion", "-reverse"}),
              std::nullopt);
    EXPECT_TRUE(start.isSet("login-item"));
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.orvane.OrvaneHub");
}

TEST(ProgramStartTest, AProgramWithAParserOfItsOwnGetsWhatItAloneKnows) {
    ProgramStart start({.name = "Live",
                        .description = "Live simulé.",
                        .options = {QCommandLineOption("system-root", "La racine.", "dossier")},
                        .readsOwnArguments = true});
    // --absent is not among the declared options, yet the program goes on and --system-root after
    // it is still read.
    EXPECT_EQ(answer(start, {"Live", "--absent", "Ultrabeat", "--system-root", "/tmp/root"}), std::nullopt);
    EXPECT_EQ(start.value("system-root"), "/tmp/root");
}

} // namespace
