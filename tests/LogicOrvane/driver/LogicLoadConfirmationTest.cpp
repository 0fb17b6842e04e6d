// The confirmation of a plug-in pressed into a slot, against the simulated Logic in process on a
// virtual clock: Logic shows the plug-in some time after the press under its name, an alias, a
// shortened name or another name, in the slot chosen or elsewhere, or never; the text returned
// and the journal word for word.

#include "LogicOrvane/driver/InsertionRoad.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "tests/LogicOrvane/driver/LogicSelectionFixture.h"
#include "tests/LogicOrvane/driver/LogicTreeFixture.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace orvane;
using namespace orvane::logic;
using namespace std::chrono_literals;
using orvane::logic::testing::LogicSelectionFixture;
using orvane::logic::testing::LogicTreeFixture;
using orvane::sim::logic::LogicProject;
using Duration = orvane::platform::Clock::Duration;

namespace {

// Checks how a load is recognised once a menu item has been pressed, by calling the confirmation
// directly and letting the virtual clock bring the plug-in in. A table drives the simulated
// project: a case schedules at most one insertion, hands over a slot described by hand together
// with what the strip held before, then compares the returned text and the journal lines that are
// not information. A second fixture builds a bare tree, for a strip that cannot be found any more.
// The waits cost no real time, so durations are compared exactly.
class LogicLoadConfirmationTest : public ::testing::Test, protected LogicSelectionFixture {
protected:
    // The slot of the handle on "Basse" (Alchemy, then Compressor, then an empty Audio FX slot),
    // as the slot choice gives it; `far` moves its frame away from every slot.
    Slot slot(const QString& handle, InsertionSlot kind, const QString& content, bool far = false) {
        // The handle must exist and have a frame, since the result is dereferenced unchecked.
        QRectF frame = *ax(handle).frame();
        // The handle stays the same and only the frame moves, 400 points down, so a plug-in that
        // appears in that very slot counts as being elsewhere.
        if (far)
            frame.moveTop(frame.top() + 400);
        // The content is the caller's word, not read from the strip: when given, the expected text
        // says the plug-in replaces it, otherwise that it was inserted.
        return {ax(handle), kind, frame, "AXGroup", {}, content, std::nullopt};
    }
};

// The expected times show when the strip is looked at: first after 0.50 s, then 0.25 s apart. A
// plug-in shown after 600 ms is missed at 0.50 and reported at 0.75 s; one shown after 1200 ms is
// reported at 1.25 s.
TEST_F(LogicLoadConfirmationTest, TheLoadIsConfirmedByNameByPlaceOrByWhatChangedElseReportedAsSent) {
    const QString empty = "inspector/strip/audioFx/1";
    const QString compressor = "inspector/strip/audioFx/0";
    const struct {
        const char* name;
        QString plugin;
        QString chosen;
        InsertionSlot kind;
        QString content; // what the chosen slot held
        // Tells the two fallback cases apart from a match by place: with the chosen frame away
        // from the strip's slots, only a newly occupied slot or a new name can confirm the load.
        bool far;
        QString loadedInto; // where Logic shows a plug-in, and under what name; none when empty
        QString shown;
        Duration shownAfter;
        QString text;
        QStringList warnings;
    } cases[] = {
        {"its own name at the second look",
         "Channel EQ",
         empty,
         InsertionSlot::audioFX,
         {},
         false,
         empty,
         "Channel EQ",
         600ms,
         "« Channel EQ » inséré (Audio FX) en 0.75 s.",
         {}},
        {"an alias of the catalogue, replacing the instrument",
         "Vintage B3",
         "inspector/strip/instrument",
         InsertionSlot::instrument,
         "Alchemy",
         false,
         "inspector/strip/instrument",
         "Vintage B3 Organ",
         0ms,
         "« Vintage B3 » remplace « Alchemy » (Instrument) (affiché « Vintage B3 Organ ») en 0.50 s.",
         {}},
        {"a shortened name",
         "Channel EQ",
         empty,
         InsertionSlot::audioFX,
         {},
         false,
         empty,
         "Chan EQ",
         0ms,
         "« Channel EQ » inséré (Audio FX) (affiché « Chan EQ ») en 0.50 s.",
         {}},
        {"another name in the chosen slot",
         "Channel EQ",
         empty,
         InsertionSlot::audioFX,
         {},
         false,
         empty,
         "Linear Phase EQ",
         1200ms,
         "« Channel EQ » inséré (Audio FX, affiché « Linear Phase EQ ») en 1.25 s.",
         {}},
        {"another name in a new slot elsewhere",
         "Channel EQ",
         empty,
         InsertionSlot::audioFX,
         {},
         true,
         empty,
         "Linear Phase EQ",
         0ms,
         "« Channel EQ » inséré (Audio FX, affiché « Linear Phase EQ », nouveau slot occupé) en 0.50 s.",
         {}},
        {"another name in place of one",
         "Channel EQ",
         empty,
         InsertionSlot::audioFX,
         {},
         true,
         compressor,
         "Linear Phase EQ",
         0ms,
         "« Channel EQ » inséré (Audio FX, affiché « Linear Phase EQ », nouveau nom dans la tranche) en 0.50 s.",
         {}},
        {"the replaced plug-in gone",
         "Channel EQ",
         compressor,
         InsertionSlot::audioFX,
         "Compressor",
         false,
         compressor,
         "Channel EQ",
         0ms,
         "« Channel EQ » remplace « Compressor » (Audio FX) en 0.50 s.",
         {}},
        {"the replaced plug-in still shown",
         "Channel EQ",
         compressor,
         InsertionSlot::audioFX,
         "Compressor",
         false,
         {},
         {},
         0ms,
         "« Channel EQ » envoyé à Logic (Audio FX).",
         {"warning: Impossible de confirmer le chargement : aucun nouveau slot occupé et aucun nom reconnu dans la "
          "tranche (slots occupés lus : « Alchemy | Compressor »)."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh demo project for the case, otherwise the plug-in inserted by the previous one
        // would already occupy a slot that the lists below call empty.
        startWith(LogicProject::demo());
        // Scheduled before the confirmation starts, because its waits are what move the clock on
        // to the insertion. The lambda keeps a reference to the case, which lives in the table.
        if (!c.loadedInto.isEmpty())
            logic->after(c.shownAfter, [&] { logic->insertPlugin(c.loadedInto, c.shown); });
        // Type and identifier are the same for the whole table, even for Vintage B3 in the
        // instrument slot; the « Instrument » expected there comes with the slot's kind.
        const InsertionRequest request(c.plugin, "Apple", PluginType::effect, "aufx:chqe:appl");
        const auto started = clock.now();
        // The list is what the strip held before the press. Against it, a third occupied slot is a
        // new slot, while « Linear Phase EQ » in place of « Compressor » leaves two occupied slots
        // but brings a new name.
        const QString text =
            InsertionRoad(*driver).confirmLoad(request, slot(c.chosen, c.kind, c.content, c.far), ax("inspector/strip"),
                                               "Basse", {"Alchemy", "Compressor"}, {window(), frame()}, started);
        EXPECT_EQ(text, c.text);
        QStringList warnings;
        // Information lines are left out, so the table states warnings and errors only.
        for (const QString& line : lines())
            if (!line.startsWith("info: "))
                warnings << line;
        EXPECT_EQ(warnings, c.warnings) << joined(journal);
        if (c.loadedInto.isEmpty()) {
            // Giving up has its own exact duration: with nothing new in the strip, the
            // confirmation ends 1.5 s after the start, and its text gives no time.
            EXPECT_EQ(clock.now() - started, 1500ms);
        }
    }
}

// A tree made element by element allows a strip that lies outside the project window, which the
// demo project does not offer.
class LogicSlotTextsConfirmationTest : public ::testing::Test, protected LogicTreeFixture {};

TEST_F(LogicSlotTextsConfirmationTest, WithoutAStripTheChosenSlotsOwnTextsConfirmTheLoad) {
    prefer("fr");
    const auto project = window("Démo - Pistes");
    // Added without the project window as its parent, unlike the slot below, so looking through
    // the window does not meet this strip.
    const auto gone = add("AXLayoutItem", {{"AXDescription", "Basse"}}, QRectF(0, 0, 10, 10));
    // The description holds more than the plug-in's name, yet the expected text has no « affiché »
    // part: the name with its channel format counts as the name itself.
    const auto slotNode = add("AXGroup", {{"AXDescription", "Channel EQ (Stéréo)"}}, QRectF(5, 40, 100, 20), project);
    const Slot chosen{ax(slotNode), InsertionSlot::audioFX, QRectF(5, 40, 100, 20), "AXGroup", {}, {}, std::nullopt};
    const InsertionRequest request("Channel EQ", "Apple", PluginType::effect, "aufx:chqe:appl");
    const auto started = clock.now();
    // Seven readings have six gaps between them: 0.50 s of first wait and 6 × 0.10 s give the 1.10
    // s expected.
    const QString text = InsertionRoad(driver()).confirmLoad(request, chosen, ax(gone), "Basse", {},
                                                             {ax(project), QRectF(0, 0, 1600, 1000)}, started);
    // Seven readings of a strip that never shows, 100 ms apart, after the first wait.
    EXPECT_EQ(text, "« Channel EQ » inséré (Audio FX) en 1.10 s.");
}

} // namespace
