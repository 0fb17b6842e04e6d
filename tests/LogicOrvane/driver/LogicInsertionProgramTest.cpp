// Insertions into the simulated Logic program, run as a child process in French and driven over
// its socket in real time: an effect into the selected audio track, an instrument on that track
// that lands on a new "Inst N" once « Créer et insérer » is answered, and a chain of two effects,
// each effect in its own session as the core's chains go. Each result is read back from the
// program's tree; the program leaves pictures of its windows as it quits.

#include "LogicOrvane/driver/LogicProDriver.h"
#include "tests/LogicOrvane/driver/LogicProgram.h"
#include "tests/platform/WaitFor.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::logic;
using namespace orvane::platform;

namespace {

const QByteArray projectFile = R"({
    "name": "Démo",
    "selected": 1,
    "tracks": [
        {"number": 1, "name": "Audio 1", "kind": "audio", "audioFx": ["Channel EQ"]},
        {"number": 2, "name": "Basse", "kind": "softwareInstrument", "instrument": "Alchemy"},
        {"number": 3, "name": "Stereo Out", "kind": "output"}
    ]
})";

InsertionRequest native(const QString& name, const QString& category, PluginType type = PluginType::effect) {
    AudioPlugin plugin{.name = name,
                       .manufacturer = QStringLiteral("Logic Pro"),
                       .detectedType = type,
                       .location = PluginLocation::dawNative,
                       .isNativeDAWPlugin = true,
                       .nativeCategory = category};
    return InsertionRequest(plugin);
}

// The plug-ins of the track's channel strip, top to bottom, as the program's tree shows them: the
// groups of the layout item described by the track's name.
QStringList shownPlugins(qint32 pid, const QString& track) {
    QList<AXNode> pending{AXNode::application(pid)};
    while (!pending.isEmpty()) {
        const AXNode node = pending.takeFirst();
        const QList<AXNode> children = node.children();
        if (node.role() == QLatin1String("AXLayoutItem") &&
            node.stringAttribute(QStringLiteral("AXDescription")) == track) {
            QStringList plugins;
            for (const AXNode& child : children)
                if (child.role() == QLatin1String("AXGroup"))
                    plugins << child.stringAttribute(QStringLiteral("AXDescription")).value_or(QString());
            return plugins;
        }
        pending.append(children);
    }
    return {QStringLiteral("(no strip)")};
}

class LogicInsertionProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString project = program.home.filePath("project.json");
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(projectFile);
        file.close();
        // Its pictures as it quits.
        qputenv("ORVANE_SHOTS_DIR", program.home.filePath("shots").toLocal8Bit());
        const bool started = program.start({"--language", "fr", "--project", project});
        qunsetenv("ORVANE_SHOTS_DIR");
        ASSERT_TRUE(started);
    }
    // A session of its own, as the centre makes one per insertion.
    QString insert(const InsertionRequest& request) {
        LogicProDriver session(
            program.pid,
            [this](LogLevel level, const QString& text) { program.journal << level.rawValue() + ": " + text; },
            LogicServices{program.defaults, program.queue, platform::Clock::shared(), *program.workspace, program.paths,
                          program.prompter});
        return session.insert(request);
    }

    orvane::logic::testing::LogicProgram program;
};

TEST_F(LogicInsertionProgramTest, AnEffectGoesIntoTheSelectedAudioTrack) {
    const QString text = insert(native("Tape Delay", "Delay"));
    EXPECT_TRUE(text.startsWith("« Tape Delay » inséré (Audio FX) en ")) << text.toStdString();
    EXPECT_TRUE(waitFor([&] { return shownPlugins(program.pid, "Audio 1").size() == 2; }));
    EXPECT_EQ(shownPlugins(program.pid, "Audio 1"), QStringList({"Channel EQ", "Tape Delay"}));
    EXPECT_TRUE(program.stop());
    // The project window and the window the effect opened.
    EXPECT_EQ(QDir(program.home.filePath("shots")).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase),
              QStringList({"logic-main.png", "logic-Tape-Delay.png"}));
}

TEST_F(LogicInsertionProgramTest, AnInstrumentOnTheAudioTrackLandsOnANewTrackOnceTheUserSaysCreate) {
    program.prompter.answerButton(0);
    const QString text = insert(native("Retro Synth", "Synthesizer", PluginType::instrument));
    EXPECT_TRUE(text.startsWith("« Retro Synth » inséré (Instrument) en ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(" (nouvelle piste « Inst 4 »)")) << text.toStdString();
    ASSERT_EQ(program.prompter.alerts.size(), 1u);
    EXPECT_EQ(program.prompter.alerts[0].buttons.value(0), "Créer et insérer");
    EXPECT_TRUE(waitFor([&] { return shownPlugins(program.pid, "Inst 4") == QStringList{"Retro Synth"}; }))
        << shownPlugins(program.pid, "Inst 4").join(", ").toStdString();
    EXPECT_TRUE(program.stop());
}

TEST_F(LogicInsertionProgramTest, AChainOfTwoEffectsGoesInEachInItsOwnSession) {
    for (const auto& [name, category] : {std::pair{"Compressor", "Dynamics"}, std::pair{"ChromaVerb", "Reverb"}}) {
        const QString text = insert(native(name, category));
        EXPECT_TRUE(text.startsWith(QStringLiteral("« %1 » inséré (Audio FX) en ").arg(name))) << text.toStdString();
    }
    EXPECT_TRUE(waitFor([&] { return shownPlugins(program.pid, "Audio 1").size() == 3; }));
    EXPECT_EQ(shownPlugins(program.pid, "Audio 1"), QStringList({"Channel EQ", "Compressor", "ChromaVerb"}));
    EXPECT_TRUE(program.stop());
}

} // namespace
