// A new software-instrument track created in the simulated Logic program, run as a child process
// in French and read over its socket in real time, then undone through the program's Edit menu.

#include "LogicOrvane/driver/InstrumentTrackCreation.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "tests/LogicOrvane/driver/LogicProgram.h"
#include "tests/platform/WaitFor.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::logic;
using namespace orvane::platform;

namespace {

QJsonObject state(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The track names of the program's state file, and the selected one's.
QStringList trackNames(const QString& path) {
    QStringList names;
    for (const QJsonValue track : state(path).value("tracks").toArray())
        names << track["name"].toString();
    return names;
}

QString selectedTrack(const QString& path) {
    const QJsonObject project = state(path);
    for (const QJsonValue track : project.value("tracks").toArray()) {
        if (track["number"].toInt() == project.value("selected").toInt())
            return track["name"].toString();
    }
    return {};
}

TEST(LogicTrackCreationProgram, ANewTrackIsCreatedAndStaysSelectedThenTheEditMenuUndoesIt) {
    orvane::logic::testing::LogicProgram program;
    const QString stateFile = program.home.filePath("state.json");
    ASSERT_TRUE(program.start({"--language", "fr", "--state-file", stateFile}));
    LogicProDriver& driver = *program.driver;
    const QStringList& journal = program.journal;

    const CaptureTracks created = InstrumentTrackCreation(driver).create(true);
    EXPECT_EQ(created.test, "Inst 8");
    EXPECT_EQ(created.index, 1);
    EXPECT_EQ(created.headerCount, 8);
    EXPECT_EQ(journal.last(),
              "success: Nouvelle piste d'instrument logiciel « Inst 8 » créée et sélectionnée (position 2 sur 8).");
    EXPECT_TRUE(waitFor([&] { return selectedTrack(stateFile) == "Inst 8"; }))
        << selectedTrack(stateFile).toStdString();

    EXPECT_TRUE(driver.performUndo());
    EXPECT_EQ(journal.last(), "info: Menu Édition › « Annuler Nouvelle piste d’instrument logiciel ».");
    EXPECT_TRUE(waitFor([&] { return !trackNames(stateFile).contains("Inst 8"); }));
    EXPECT_EQ(selectedTrack(stateFile), "Basse");

    EXPECT_TRUE(program.stop());
}

} // namespace
