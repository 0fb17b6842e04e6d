/*
 * Runs each built program as a separate process and checks its exit status and output for help,
 * version, an unknown option and a missing display. The `programs` table holds what differs
 * between them, and every test loops over it. The fixture prepares an isolated environment, from
 * which withoutDisplay() derives one that names no display; run() starts a program in the chosen
 * environment and gathers the result in an Outcome.
 */
#include "tests/platform/WaitFor.h"
#include "tests/support/IsolatedProgramEnvironment.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each program as built, from its bundle, and what its --help must offer besides itself.
struct Program {
    // Also the expected start of the program's message when there is no display, so it must match
    // what the program calls itself.
    QString name;
    QString executable;
    QString version; // the start of its version line
    QString ownOption;
    // Excuses the program from the test without any display name; it must still fail on a display
    // that cannot be reached.
    bool drawsOffscreenWithoutDisplay = false;
};

const QList<Program> programs{
    {"LogicOrvane", ORVANE_APPLICATIONS_DIR "/LogicOrvane.app/Contents/MacOS/LogicOrvane", "LogicOrvane 1.0.0 (", {}},
    {"AbletonOrvane",
     ORVANE_APPLICATIONS_DIR "/AbletonOrvane.app/Contents/MacOS/AbletonOrvane",
     "AbletonOrvane 1.0.0 (",
     {}},
    {"OrvaneHub", ORVANE_APPLICATIONS_DIR "/OrvaneHub.app/Contents/MacOS/OrvaneHub", "OrvaneHub 1.0.0 (",
     "--login-item"},
    {"Logic Pro", ORVANE_SIM_LOGIC_BUNDLE "/Contents/MacOS/Logic Pro", "Logic Pro 11.1 (6140)", "--project", true},
    {"Live", ORVANE_SIM_LIVE_BUNDLE "/Contents/MacOS/Live", "Live 12.1.5", "--system-root", true},
};

// The status -1 stands for a crash or a kill, so it cannot be mistaken for the 0, 1 and 2 the
// tests expect.
struct Outcome {
    bool finished = false;
    int status = -1;
    QString out;
    QString err;
};

class ProgramCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        offscreen = orvane::testing::isolatedProgramEnvironment(dir);
    }
    // A program that answers ends at once; one that opens its windows instead is ended here.
    static Outcome run(const Program& program, const QStringList& arguments, const QProcessEnvironment& environment) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program.executable, arguments);
        Outcome outcome;
        // A program that fails to start skips the second wait and counts as unfinished. Each of
        // the two waits has its own time limit.
        outcome.finished = process.waitForStarted(orvane::platform::testPatienceMs) &&
                           process.waitForFinished(orvane::platform::testPatienceMs);
        // The process must be gone before `process` is destroyed and before its output is read;
        // `finished` stays false, so the caller still fails.
        if (!outcome.finished) {
            process.kill();
            process.waitForFinished(5000);
        }
        // An exit code means something only once the process has run and ended, which is why the
        // tests assert `finished` before they look at the status.
        outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        outcome.out = QString::fromUtf8(process.readAllStandardOutput());
        outcome.err = QString::fromUtf8(process.readAllStandardError());
        return outcome;
    }
    // No display named at all.
    QProcessEnvironment withoutDisplay() const {
        // Works on a copy, so `offscreen` keeps its platform setting for the other runs.
        QProcessEnvironment environment = offscreen;
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(name);
        return environment;
    }

    QTemporaryDir dir;
    QProcessEnvironment offscreen;
};

TEST_F(ProgramCommandLineTest, HelpAndVersionAnswerBeforeAnyWindowEvenWithoutADisplay) {
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name.toStdString());
        for (const char* help : {"--help", "-h"}) {
            // With no display and no offscreen setting, an answer with status 0 shows that the
            // option is handled without needing a window.
            const Outcome answered = run(program, {help}, withoutDisplay());
            ASSERT_TRUE(answered.finished);
            EXPECT_EQ(answered.status, 0) << answered.err.toStdString();
            EXPECT_TRUE(answered.out.startsWith("Utilisation : ")) << answered.out.toStdString();
            for (const QString& offered : {QString("--help"), QString("--version"), program.ownOption})
                EXPECT_TRUE(answered.out.contains(offered)) << offered.toStdString();
        }
        for (const char* version : {"--version", "-v"}) {
            const Outcome answered = run(program, {version}, withoutDisplay());
            ASSERT_TRUE(answered.finished);
            EXPECT_EQ(answered.status, 0) << answered.err.toStdString();
            EXPECT_TRUE(answered.out.startsWith(program.version)) << answered.out.toStdString();
            // Exactly one newline means the version is the whole output, with nothing logged to
            // standard output beside it.
            EXPECT_EQ(answered.out.count('\n'), 1) << answered.out.toStdString();
        }
    }
}

TEST_F(ProgramCommandLineTest, AnUnknownOptionEndsWithTwo) {
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name.toStdString());
        // Runs offscreen so that a missing display cannot be the reason for the failure; that case
        // ends with 1, this one with 2.
        const Outcome refused = run(program, {"--no-such-option"}, offscreen);
        ASSERT_TRUE(refused.finished);
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(refused.err.contains("no-such-option")) << refused.err.toStdString();
        // The complaint belongs on standard error alone, so a script that reads the output gets
        // nothing to misread.
        EXPECT_TRUE(refused.out.isEmpty()) << refused.out.toStdString();
    }
}

TEST_F(ProgramCommandLineTest, WithoutADisplayEachSaysSoInOneLineAndEndsWithOne) {
    // Names a display that is expected not to answer, unlike the bare withoutDisplay(), where
    // there is nothing to try. LogicOrvane is run in both environments, Live only in this one.
    QProcessEnvironment unreachable = withoutDisplay();
    unreachable.insert("DISPLAY", ":4242");
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name.toStdString());
        QList<QProcessEnvironment> environments{unreachable};
        // The simulated DAWs draw offscreen when no display is named at all.
        if (!program.drawsOffscreenWithoutDisplay)
            environments << withoutDisplay();
        for (const QProcessEnvironment& environment : environments) {
            const Outcome ended = run(program, {}, environment);
            ASSERT_TRUE(ended.finished);
            EXPECT_EQ(ended.status, 1);
            EXPECT_TRUE(ended.err.startsWith(program.name + " : aucun affichage graphique ("))
                << ended.err.toStdString();
            // One newline in all: the program's own message must be the only line, without further
            // lines from the toolkit.
            EXPECT_EQ(ended.err.count('\n'), 1) << ended.err.toStdString();
        }
    }
}

} // namespace
