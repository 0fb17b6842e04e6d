// The project file the simulated Logic opens: what a good file gives, and the message of each
// kind of bad one, which names the field at fault.

#include "sim/logic/LogicProject.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane::sim::logic;

namespace {

// The numbers 1, 3 and 4 leave a gap, so a mix-up of a track's number with its place in the list
// shows: tracks[1] is track 3.
TEST(LogicProjectTest, ReadsEveryFieldOfAGoodFile) {
    QString error;
    const auto project = LogicProject::fromJson(R"({
        "name": "Chanson", "saved": true, "language": "de", "browser": true, "mixer": false, "selected": 3,
        "mainWindow": [100, 50, 1400, 900],
        "tracks": [
            {"number": 1, "name": "Synth", "kind": "softwareInstrument", "midiFx": ["Arpeggiator"],
             "instrument": "Alchemy", "audioFx": ["Compressor", "", "Channel EQ"]},
            {"number": 3, "name": "Gesang", "kind": "audio", "input": "mono"},
            {"number": 4, "name": "Stapel", "kind": "stack", "members": [1], "expanded": true}
        ],
        "undo": [{"action": "Plug-in einsetzen", "tracks": [{"number": 1, "name": "Synth"}]}, {"action": "Name"}],
        "regions": {"1": [1, 5], "3": [2]}
    })",
                                                &error);
    ASSERT_TRUE(project) << error.toStdString();
    EXPECT_EQ(project->name, "Chanson");
    EXPECT_EQ(project->mainWindowTitle(),
              "Chanson.logicx - " + LogicTexts::text(LogicTexts::Text::tracks, LogicTexts::Language::de));
    EXPECT_EQ(project->language, LogicTexts::Language::de);
    EXPECT_TRUE(project->browserShown);
    EXPECT_EQ(project->selected, 3);
    EXPECT_EQ(project->mainWindow, QRectF(100, 50, 1400, 900));
    ASSERT_EQ(project->tracks.size(), 3);
    // The empty name is kept as an empty slot, so "Channel EQ" stays at index 2 and does not slide
    // to 1.
    EXPECT_EQ(project->tracks[0].strip.audioFx, QStringList({"Compressor", "", "Channel EQ"}));
    EXPECT_EQ(project->tracks[0].strip.midiFx, QStringList{"Arpeggiator"});
    EXPECT_EQ(project->tracks[1].strip.input, LogicProject::Input::mono);
    EXPECT_EQ(project->tracks[2].members, QList<int>{1});
    ASSERT_EQ(project->undoHistory.size(), 2);
    // An undo step may carry the tracks as they were before it. The first entry gives them and
    // gets a list; the second does not and gets no value, which differs from an empty list.
    ASSERT_TRUE(project->undoHistory[0].tracksBefore);
    EXPECT_EQ(project->undoHistory[0].tracksBefore->first().name, "Synth");
    EXPECT_FALSE(project->undoHistory[1].tracksBefore);
    // JSON object keys are strings, so "1" and "3" must come back as the integers 1 and 3.
    EXPECT_EQ(project->regions, (QMap<int, QList<int>>{{1, {1, 5}}, {3, {2}}}));
}

// Each case holds one fault. The message gives a path to the field: places in a list count from 0,
// as in tracks[0].name, while regions go by their key, as in regions.2 or regions.1[0].
TEST(LogicProjectTest, ABadFileSaysWhichFieldIsWrong) {
    const struct {
        const char* json;
        // A fragment sought anywhere in the error, so it may stop short of the whole message:
        // "offset" is enough for text that is not JSON at all.
        const char* message;
    } cases[] = {
        {"{", "offset"},
        {"[]", "project: expected an object"},
        {R"({"nom": "x"})", "nom: unknown field"},
        {R"({"tracks": [{"number": 1, "name": 2}]})", "tracks[0].name: expected a string"},
        {R"({"tracks": [{"name": "a"}]})", "tracks[0].number: missing"},
        {R"({"tracks": [{"number": 1.5}]})", "tracks[0].number: expected a whole number"},
        {R"({"tracks": [{"number": 1, "kind": "midi"}]})", "tracks[0].kind: expected audio"},
        {R"({"tracks": [{"number": 1, "input": "5.1"}]})", "tracks[0].input: expected mono, stereo or surround"},
        {R"({"tracks": [{"number": 1}, {"number": 1}]})", "tracks[1].number: track 1 twice"},
        {R"({"tracks": [{"number": 1, "members": [2]}]})", "tracks[0].members: only a Track Stack"},
        {R"({"tracks": [{"number": 1, "kind": "stack", "members": [9]}]})", "tracks[0].members: no other track 9"},
        {R"({"tracks": [{"number": 1, "midiFx": [3]}]})", "tracks[0].midiFx[0]: expected a string"},
        {R"({"tracks": [{"number": 1}], "selected": 2})", "selected: no track 2"},
        {R"({"language": "pt"})", "language: expected en, fr, de, es or it"},
        {R"({"browser": "yes"})", "browser: expected true or false"},
        {R"({"mainWindow": [0, 0, 0, 10]})", "mainWindow: expected [x, y, width, height]"},
        {R"({"undo": [{"action": 1}]})", "undo[0].action: expected a string"},
        {R"({"commands": ["edit/undo", 2]})", "commands[1]: expected a string"},
        {R"({"regions": [1]})", "regions: expected bars by track number"},
        {R"({"tracks": [{"number": 1}], "regions": {"2": [1]}})", "regions.2: no such track"},
        {R"({"tracks": [{"number": 1}], "regions": {"1": [0]}})", "regions.1[0]: expected a bar from 1"},
        {R"({"numbering": "row"})", "numbering: expected own or place"},
        {R"({"deletionQuestion": []})", "deletionQuestion: expected an object"},
        {R"({"tracks": [{"number": 1}], "deletionQuestion": {"tracks": [2]}})", "deletionQuestion.tracks: no track 2"},
        {R"({"deletionQuestion": {"form": "popover"}})", "deletionQuestion.form: expected dialog or sheet"},
        {R"({"deletionQuestion": {"answer": "yes"}})", "deletionQuestion.answer: expected ok or cancel"},
        {R"({"deletionQuestion": {"answerAfterMs": -1}})", "deletionQuestion.answerAfterMs: expected a whole"},
        {R"({"deletionQuestion": {"when": 1}})", "deletionQuestion.when: unknown field"},
    };
    for (const auto& bad : cases) {
        // New for each case, so that a message left by the case before cannot satisfy the check.
        QString error;
        EXPECT_FALSE(LogicProject::fromJson(bad.json, &error)) << bad.json;
        EXPECT_TRUE(error.contains(QString::fromUtf8(bad.message))) << bad.json << " gave " << error.toStdString();
    }
}

TEST(LogicProjectTest, LoadsOnlyARegularFileOfAtMostOneMebibyte) {
    QTemporaryDir folder;
    const QString good = folder.filePath("good.json");
    const QString large = folder.filePath("large.json");
    {
        // The inner scope ends the life of both QFile objects, which closes them and writes out
        // their buffers before load reads the files.
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"name": "Petit", "tracks": [{"number": 2, "name": "Basse"}]})");
        QFile big(large);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte over the limit. Blanks alone are no JSON either, so the message asked for below
        // also shows that the size was the reason for the refusal.
        big.write(QByteArray(LogicProject::maxFileBytes + 1, ' '));
    }
    QString error;
    const auto project = LogicProject::load(good, &error);
    ASSERT_TRUE(project) << error.toStdString();
    EXPECT_EQ(project->name, "Petit");
    // The file names no selection, so it falls to the one track there is, by its number 2.
    EXPECT_EQ(project->selected, 2);

    const std::pair<QString, const char*> bad[] = {
        {large, "larger than 1 MiB"},
        {folder.path(), "not a regular file"},
        {folder.filePath("none.json"), "no such file"},
    };
    for (const auto& [path, message] : bad) {
        // The rounds share error, but each looks for its own fragment, so text left from an
        // earlier path would not pass.
        EXPECT_FALSE(LogicProject::load(path, &error));
        EXPECT_TRUE(error.startsWith(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(message))) << error.toStdString();
    }
}

TEST(LogicProjectTest, WhatItWritesReadsBackTheSame) {
    LogicProject project = LogicProject::demo(LogicTexts::Language::it);
    project.browserShown = true;
    project.mainWindow = QRectF(10, 20, 800, 600);
    // Both forms of an undo step, without and with the tracks before it: the missing value must
    // not come back as an empty list.
    project.undoHistory = {{"Nome", std::nullopt}, {"Plug-in", project.tracks}};
    project.commands = {"track/newSoftwareInstrumentTrack", "window/openMixer"};
    // Tracks named in these fields must exist, or fromJson refuses the file: 1 and 6 as region
    // keys here, 3 and 5 in the question below, are all among the demo's seven.
    project.regions = {{1, {1, 9}}, {6, {3}}};
    project.numberedByPlace = true;
    project.saved = true;
    project.deletionQuestion = {{3, 5}, LogicProject::DeletionQuestion::Form::sheet, false, 2000};
    QString error;
    const auto read = LogicProject::fromJson(project.toJson(), &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(*read, project);
}

TEST(LogicProjectTest, MembersOfACollapsedStackAreNotShown) {
    LogicProject project = LogicProject::demo();
    EXPECT_EQ(project.visibleTracks(), QList<int>({1, 2, 3, 4, 5, 6, 7}));
    // The lookup goes by number and reaches the project's own track, so the next call sees the
    // change. Track 3 is a stack: collapsed, it hides 4 and 5 but stays visible itself.
    project.track(3)->expanded = false;
    EXPECT_EQ(project.visibleTracks(), QList<int>({1, 2, 3, 6, 7}));
}

TEST(LogicProjectTest, HeadersNumberTracksByTheirOwnNumberOrByTheirPlaceHiddenOnesCounted) {
    LogicProject project = LogicProject::demo();
    project.track(3)->expanded = false;
    // Takes the last track to the front: the order becomes 7, 1, 2, 3, 4, 5, 6.
    project.tracks.move(6, 0);
    EXPECT_EQ(project.shownNumber(6), 6);
    project.numberedByPlace = true;
    EXPECT_EQ(project.shownNumber(7), 1);
    // Seventh place although 4 and 5 are hidden by their stack; counting the visible tracks alone
    // would give 5.
    EXPECT_EQ(project.shownNumber(6), 7);
}

} // namespace
