/*
 * Checks how a line of JSON becomes a LiveState and how a stream of bytes is cut into such lines.
 * The parser's tests share one valid line, `good`: it is parsed as it stands, with its behaviour
 * object exchanged, and with one detail spoiled per case. Parsing yields a whole state, or none
 * and an error text. StateLineReader is tested apart; it keeps bytes between calls, so the result
 * of each feed depends on the ones before.
 */
#include "sim/live/launcher/LiveState.h"
#include "sim/live/launcher/StateLineReader.h"

#include <gtest/gtest.h>

namespace orvane::sim::live {
namespace {

// The tests below edit this text by exact search and replace, so a change of spacing or order here
// can leave a replacement without a match and the line valid.
const QByteArray good =
    R"({"set": "Démo", "window": {"x": -20, "y": 0, "width": 1000, "height": 700}, "selected": 1,
        "views": ["Browser", "Session"], "behaviour": {"ax_windows": true},
        "tracks": [{"name": "1-MIDI", "kind": "midi", "devices": []},
                   {"name": "2-Audio", "kind": "audio", "devices": [
                       {"id": 7, "name": "Verb", "type": 2, "class_name": "AuPluginDevice", "collapsed": true}]}]})";

TEST(LiveStateTest, ALineOfTheRunnerGivesTheSetItDescribes) {
    QString error;
    const auto state = LiveState::parse(good, &error);
    ASSERT_TRUE(state) << error.toStdString();
    EXPECT_EQ(state->windowTitle(), "Démo - Ableton Live 12 Suite");
    EXPECT_EQ(state->window, QRect(-20, 0, 1000, 700));
    ASSERT_EQ(state->tracks.size(), 2);
    EXPECT_TRUE(state->tracks[0].midi);
    // Compared by address: the selected track is the state's own element, not a copy.
    EXPECT_EQ(state->selectedTrack(), &state->tracks[1]);
    EXPECT_EQ(state->tracks[1].devices.value(0), (LiveState::Device{7, "Verb", 2, "AuPluginDevice", true}));
    EXPECT_TRUE(state->tracks[1].devices[0].isPlugin());
    EXPECT_TRUE(state->isVisible("Session"));
    EXPECT_FALSE(state->isVisible("Detail"));

    // Null is accepted for the set, the window and the selection, and the behaviour may be left
    // out altogether, which gives the defaults.
    const auto untitled = LiveState::parse(R"({"set": null, "window": null, "selected": null, "views": [],
                                               "tracks": []})",
                                           &error);
    ASSERT_TRUE(untitled);
    EXPECT_EQ(untitled->windowTitle(), "Sans titre - Ableton Live 12 Suite");
    EXPECT_FALSE(untitled->window);
    EXPECT_EQ(untitled->selectedTrack(), nullptr);
    EXPECT_EQ(untitled->behaviour, LiveState::Behaviour());
}

TEST(LiveStateTest, TheWindowsBehaviourTakesWhatTheLineSetsAndKeepsTheRest) {
    const auto state =
        LiveState::parse(QByteArray(good).replace(R"({"ax_windows": true})",
                                                  R"({"ax_device_titles": false, "ax_track_view_identifier": false,
                                                "ax_response_ms": 40, "auto_open_plugin_windows": false,
                                                "plugin_window_delay_ms": 1300,
                                                "window_on_load": {"x": 0, "y": 0, "width": 900, "height": 600}})"),
                         nullptr);
    ASSERT_TRUE(state);
    // Starts from the defaults, so the values the line leaves out are expected unchanged.
    LiveState::Behaviour expected;
    expected.deviceTitles = false;
    expected.zoneIdentifier = false;
    expected.responseMilliseconds = 40;
    expected.autoOpenPluginWindows = false;
    expected.pluginWindowDelayMilliseconds = 1300;
    expected.windowOnLoad = QRect(0, 0, 900, 600);
    EXPECT_EQ(state->behaviour, expected);
}

TEST(LiveStateTest, ALineOfAnotherShapeIsRefusedWhole) {
    // Works on a copy, so each spoiled case differs from the valid line in one place only.
    const auto spoiled = [](const char* from, const char* to) { return QByteArray(good).replace(from, to); };
    // Some cases sit right at a bound: with two tracks the last index is 1, so 2 is refused, and
    // 60001 ms is one past the minute.
    const std::pair<const char*, QByteArray> cases[] = {
        {"not JSON", "{\"tracks\": ["},
        {"an array", "[]"},
        {"no views", spoiled(R"("views": ["Browser", "Session"],)", "")},
        {"a track of no kind", spoiled(R"("kind": "midi")", R"("kind": "bus")")},
        {"a device without number", spoiled(R"("id": 7)", R"("id": "7")")},
        {"a fractional number", spoiled(R"("id": 7)", R"("id": 7.5)")},
        {"a class that is no text", spoiled(R"("AuPluginDevice")", "3")},
        {"a selection past the tracks", spoiled(R"("selected": 1)", R"("selected": 2)")},
        {"a window too small to draw", spoiled(R"("width": 1000)", R"("width": 20)")},
        {"a view that is no text", spoiled(R"("Session"])", "4]")},
        {"a behaviour that is no object", spoiled(R"({"ax_windows": true})", "true")},
        {"a switch that is no boolean", spoiled(R"("ax_windows": true)", R"("ax_windows": 1)")},
        {"a negative time", spoiled(R"("ax_windows": true)", R"("ax_response_ms": -1)")},
        {"a time past a minute", spoiled(R"("ax_windows": true)", R"("plugin_window_delay_ms": 60001)")},
        {"a place after a load too small", spoiled(R"("ax_windows": true)", R"("window_on_load": {"x": 0})")},
    };
    for (const auto& [label, line] : cases) {
        QString error;
        EXPECT_FALSE(LiveState::parse(line, &error)) << label;
        EXPECT_FALSE(error.isEmpty()) << label;
    }
}

TEST(StateLineReaderTest, LinesAreCutAtTheirEndAndLongOnesDropped) {
    StateLineReader reader(10);
    // A line in three reads, then two in one.
    EXPECT_TRUE(reader.feed("{\"a\"").complete.isEmpty());
    EXPECT_TRUE(reader.feed(":1").complete.isEmpty());
    // The "z" has no end yet and stays in the reader, so it counts towards the next line.
    EXPECT_EQ(reader.feed("}\nxy\nz").complete, (QList<QByteArray>{"{\"a\":1}", "xy"}));
    // Over the limit, in pieces: dropped up to its end, the next line whole.
    auto lines = reader.feed("123456789");
    EXPECT_TRUE(lines.complete.isEmpty());
    // With the "z" kept above, the line stood at 10 bytes, still within the limit; "abcdef" brings
    // it to 16, so it is dropped, and "ok" starts afresh.
    lines = reader.feed("abcdef\nok\n");
    EXPECT_EQ(lines.dropped, 1);
    EXPECT_EQ(lines.complete, QList<QByteArray>{"ok"});
    // Exactly the limit is kept.
    EXPECT_EQ(reader.feed("0123456789\n").complete, QList<QByteArray>{"0123456789"});
    // An empty line is a line too: the list holds one empty element.
    EXPECT_EQ(reader.feed("\n").complete, QList<QByteArray>{""});
}

} // namespace
} // namespace orvane::sim::live
