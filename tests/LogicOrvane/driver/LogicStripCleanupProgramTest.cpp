// The strip clean-up against the simulated Logic program, run as a child process in French and
// read over its socket in real time: every slot of an instrument track emptied through its menu.

#include "LogicOrvane/driver/LogicProDriver.h"
#include "platform/AtomicFile.h"
#include "sim/logic/LogicProject.h"
#include "tests/LogicOrvane/driver/LogicProgram.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::logic;
using orvane::sim::logic::LogicProject;

namespace {

TEST(LogicStripCleanupProgram, EverythingIsRemovedFromAnInstrumentTrackAndTheSummaryFollowsTheStrip) {
    orvane::logic::testing::LogicProgram program;
    LogicProject project = LogicProject::demo();
    LogicProject::Track& bass = project.tracks[0];
    // Track 1 gets two MIDI effects, an instrument and one audio effect, so emptying it takes 2 +
    // 1 + 1 = 4 clicks on the no-plug-in item, the number counted in the journal below.
    bass.strip.midiFx = {"Arpeggiator", "Chord Trigger"};
    bass.strip.instrument = "Alchemy";
    bass.strip.audioFx = {"Compressor"};
    const QString projectFile = program.home.filePath("project.json");
    const QString stateFile = program.home.filePath("state.json");
    // A false result means that the file was written. It has to exist before the program starts,
    // because its path is passed on the command line.
    ASSERT_FALSE(platform::AtomicFile::write(projectFile, project.toJson()));
    ASSERT_TRUE(program.start({"--language", "fr", "--project", projectFile, "--state-file", stateFile}));

    const QString summary = program.driver->clear(StripCleanup::all);
    // The child runs in real time, so the seconds can only be matched as a pattern. Chord Trigger
    // comes before Arpeggiator because removal starts at the lowest slot.
    const QRegularExpression expected(QString::fromUtf8(
        "^Tout vider sur la piste : 2 MIDI FX retirés \\(Chord Trigger, Arpeggiator\\), instrument « Alchemy » "
        "retiré, 1 effet audio retiré \\(Compressor\\) — \\d+\\.\\d\\d s\\.$"));
    EXPECT_TRUE(expected.match(summary).hasMatch()) << summary.toStdString();
    EXPECT_EQ(program.journal.filter(QString::fromUtf8("Élément cliqué")).size(), 4)
        << program.journal.join('\n').toStdString();

    // The state is read while the child still runs, so the clean-up has to be in the file before
    // the program stops.
    QFile state(stateFile);
    ASSERT_TRUE(state.open(QIODevice::ReadOnly));
    const auto written = LogicProject::fromJson(state.readAll(), nullptr);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->track(1)->strip, LogicProject::Strip{});
    // The neighbouring track keeps its effect, which shows that only the strip asked for was
    // emptied.
    EXPECT_EQ(written->track(2)->strip.audioFx, QStringList{"Channel EQ"});

    EXPECT_TRUE(program.stop());
}

} // namespace
