// Each edition's settings file, seen from outside the real programs: each keeps its own, the first
// start copying the one both editions shared before, which stays as it was.

#include "tests/platform/WaitFor.h"
#include "tests/support/IsolatedProgramEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A file that is absent or cannot be opened reads as empty bytes, which settings() turns into an
// empty object. A missing file therefore shows up as a failed comparison of values, not as a
// crash.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject settings(const QString& path) {
    return QJsonDocument::fromJson(readAll(path)).object();
}

class EditionSettings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        environment = orvane::testing::isolatedProgramEnvironment(dir);
        // No simulated Live of another test answers this one.
        environment.insert("ORVANE_BRIDGE_PORT", "1");
        ASSERT_TRUE(QDir().mkpath(folder()));
    }
    // An assertion that fails inside run() returns at once and leaves the program up, so it is
    // ended here before the next test starts.
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }
    QString folder() const { return dir.filePath("home/.config/Orvane"); }
    QString file(const QString& domain) const { return folder() + "/" + domain + ".json"; }

    // Runs the edition until its own settings file is there, then quits it through its socket.
    void run(const QString& executable, const QString& name) {
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(executable, {});
        ASSERT_TRUE(program.waitForStarted(orvane::platform::testPatienceMs));
        // The file's presence is the sign that the first start has done its copying. Quitting
        // earlier could leave nothing to compare.
        ASSERT_TRUE(orvane::platform::waitFor([&] { return QFileInfo::exists(file("org.orvane." + name)); }, 60s));
        ASSERT_TRUE(orvane::platform::waitFor(
            [&] {
                // Each try takes a fresh socket and repeats both the connection and the write,
                // since the program may not be listening yet when its settings file appears.
                QLocalSocket socket;
                socket.connectToServer(dir.filePath("run/org.orvane." + name));
                if (!socket.waitForConnected(100))
                    return false;
                socket.write("quit\n");
                return socket.waitForBytesWritten(1000);
            },
            30s));
        ASSERT_TRUE(program.waitForFinished(orvane::platform::testPatienceMs));
        EXPECT_EQ(program.exitCode(), 0);
    }

    // Declared first and so destroyed last: the process object is gone before the folder holding
    // its home and socket is removed.
    QTemporaryDir dir;
    QProcessEnvironment environment;
    QProcess program;
};

TEST_F(EditionSettings, EachEditionStartsFromACopyOfTheSharedFileThenKeepsItsOwn) {
    const QByteArray shared = R"({
        "libraryTouchMode": {"type": "boolean", "value": true},
        "numpadSlotsMarker": {"type": "string", "value": "Chorus"}
    })";
    {
        // The local variable hides the method of the same name, hence this->. The inner block
        // closes the file, which flushes the bytes to disk before the program starts.
        QFile file(this->file("org.orvane.Orvane"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(shared);
    }

    // An ASSERT inside run() leaves run() alone. This wrapper also ends the test, so the later
    // checks do not read files of a program that failed to start or quit.
    ASSERT_NO_FATAL_FAILURE(run(QStringLiteral(ORVANE_LOGIC_EXECUTABLE), "LogicOrvane"));
    const QJsonObject logic = settings(file("org.orvane.LogicOrvane"));
    EXPECT_EQ(logic.value("numpadSlotsMarker").toObject().value("value"), "Chorus");
    EXPECT_EQ(logic.value("libraryTouchMode").toObject().value("value"), true);

    // A change LogicOrvane keeps is its own: AbletonOrvane starts from the shared file.
    QJsonObject changed = logic;
    // insert replaces the value under an existing key, so the copy differs from the shared file in
    // this one setting and the two editions can be told apart afterwards.
    changed.insert("numpadSlotsMarker", QJsonObject{{"type", "string"}, {"value", "Space Designer"}});
    {
        QFile file(this->file("org.orvane.LogicOrvane"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(changed).toJson());
    }
    ASSERT_NO_FATAL_FAILURE(run(QStringLiteral(ORVANE_ABLETON_EXECUTABLE), "AbletonOrvane"));
    EXPECT_EQ(settings(file("org.orvane.AbletonOrvane")).value("numpadSlotsMarker").toObject().value("value"),
              "Chorus");
    EXPECT_EQ(settings(file("org.orvane.LogicOrvane")).value("numpadSlotsMarker").toObject().value("value"),
              "Space Designer");
    // The comparison is on raw bytes: even rewriting the same settings with other spacing would
    // fail here.
    EXPECT_EQ(readAll(file("org.orvane.Orvane")), shared);
}

} // namespace
