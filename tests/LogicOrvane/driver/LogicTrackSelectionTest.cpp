// The arrow-key selection of a track against the simulated Logic in process, on a virtual clock:
// the keys InputSynth posted, the journal lines word for word, and every guard that keeps an
// arrow from going out (Browser, ambiguous or missing name, no selection, focus elsewhere) or
// stops the run (an arrow without effect, a moved region, the inspector disagreeing).

#include "LogicOrvane/driver/LogicProDriver.h"
#include "platform/InputSynth.h"
#include "platform/MacKeyCodes.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "tests/LogicOrvane/driver/LogicDriverFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>

// Readable failures: texts as UTF-8.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

using namespace orvane;
using namespace orvane::logic;
using namespace std::chrono_literals;
using orvane::logic::testing::LogicDriverFixture;
using orvane::platform::MacKeyCodes;
using orvane::sim::logic::LogicProject;
using orvane::sim::logic::SimulatedLogic;
using Language = orvane::sim::logic::LogicTexts::Language;
using Kind = orvane::platform::InputSynth::Kind;

namespace {

class LogicTrackSelectionTest : public ::testing::Test, protected LogicDriverFixture {
protected:
    void startWith(const LogicProject& project) {
        prefer("fr");
        logic = std::make_unique<SimulatedLogic>(project, pid, clock);
        accessibility.addApplication(logic->application());
        synth.addReceiver(pid, *logic);
        driver.emplace(
            pid, [this](LogLevel level, const QString& text) { journal << level.rawValue() + ": " + text; },
            LogicServices{defaults, queue, clock, workspace, paths, prompter, synth});
    }
    AXNode window() const { return AXNode(logic->node("window/main")->element()); }
    QRectF frame() const { return logic->project().mainWindow; }
    bool select(const QString& name) { return driver->selectTrack(name, window(), frame()); }
    // The keys posted, as "down 125", "up 125"…
    QStringList keys() const {
        QStringList posted;
        for (const auto& entry : synth.log()) {
            if (entry.kind == Kind::KeyDown || entry.kind == Kind::KeyUp)
                posted << QStringLiteral("%1 %2 %3")
                              .arg(entry.kind == Kind::KeyDown ? "down" : "up")
                              .arg(entry.keyCode)
                              .arg(entry.flags);
        }
        return posted;
    }
    // The journal without the lines the inspector's strip reads write.
    QStringList selectionLines() const {
        QStringList lines;
        for (const QString& line : journal) {
            if (!line.contains(QStringLiteral(": Tranche « ")) && !line.contains(QStringLiteral(" de console trouv")))
                lines << line;
        }
        return lines;
    }

    platform::InputSynth synth{clock};
    QStringList journal;
    std::optional<LogicProDriver> driver;
};

TEST_F(LogicTrackSelectionTest, TwoRowsBelowTakeTwoDownArrowsEachLogged) {
    startWith(LogicProject::demo(Language::fr));
    EXPECT_TRUE(select("Batterie"));
    EXPECT_EQ(logic->project().selected, 3);
    EXPECT_EQ(keys(), (QStringList{"down 125 0", "up 125 0", "down 125 0", "up 125 0"}));
    EXPECT_EQ(selectionLines(),
              (QStringList{"info: Flèche ↓ n°1 vers « Batterie » (position 3) : avant « Basse » (position 1 sur 7) ; "
                           "après « Voix » (position 2 sur 7).",
                           "info: Flèche ↓ n°2 vers « Batterie » (position 3) : avant « Voix » (position 2 sur 7) ; "
                           "après « Batterie » (position 3 sur 7).",
                           "info: Piste « Batterie » sélectionnée (2 flèches)."}));
}

} // namespace
