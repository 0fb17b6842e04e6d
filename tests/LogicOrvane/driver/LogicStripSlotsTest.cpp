// A strip's slots over small strips written by hand: which buttons and groups are slots, the slot
// an insertion goes into with its journal lines, and the questions asked of the slot list.

#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/StripSlots.h"
#include "tests/LogicOrvane/driver/LogicTreeFixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::logic;

namespace {

// One child of a strip, top edge `y`, 100 pt wide unless said.
struct Child {
    // The two buttons are empty slots, with their words in the description or in the help. The two
    // plug-ins are loaded slots whose own name is readable in both cases. What differs is whether
    // the words on their inner controls are in the driver's table.
    enum Kind { button, buttonByHelp, plugin, unwordedPlugin } kind;
    const char* words;
    double y;
    double width = 100;
};

class LogicStripSlotsTest : public ::testing::Test, protected orvane::logic::testing::LogicTreeFixture {
protected:
    NodePtr makeStrip(const std::vector<Child>& children) {
        // The strip's frame is taller than any position used below. The children are added in the
        // order given, which need not be the order from top to bottom.
        const auto made = add("AXLayoutItem", {{"AXDescription", "Basse"}}, QRectF(0, 0, 110, 800));
        for (const Child& child : children) {
            const QRectF frame(5, child.y, child.width, 20);
            const QString words = QString::fromUtf8(child.words);
            switch (child.kind) {
            case Child::button:
                add("AXButton", {{"AXDescription", words}}, frame, made);
                break;
            case Child::buttonByHelp:
                add("AXButton", {{"AXHelp", words}}, frame, made);
                break;
            case Child::plugin:
            case Child::unwordedPlugin: {
                const bool worded = child.kind == Child::plugin;
                const auto group = add("AXGroup", {{"AXDescription", words}}, frame, made);
                // Both sorts of plug-in have the same three controls in the same order, so an
                // unworded one can still be recognised by its structure.
                add("AXCheckBox", {{"AXDescription", worded ? "Inactif" : "Interrupteur"}}, {}, group);
                add("AXButton", {{"AXDescription", worded ? "Ouvrir" : "Greffon"}}, {}, group);
                add("AXButton", {{"AXDescription", worded ? "Liste" : "Flèche"}}, {}, group);
                break;
            }
            }
        }
        return made;
    }
    QStringList describe(const QList<StripSlot>& slotList) {
        QStringList lines;
        // Writes a slot as its top edge and its plug-in, or "vide" and the kind: "40 vide MIDI
        // FX". A slot without a plug-in name needs its kind set, because the kind is read without
        // a check.
        for (const StripSlot& slot : slotList)
            lines << QString::number(slot.frame.top()) + u' ' +
                         (slot.pluginName ? *slot.pluginName : QStringLiteral("vide ") + slot.emptyKind->title());
        return lines;
    }
    Slot choose(const NodePtr& strip, InsertionSlot kind, bool verbose = true, bool replaceFirst = false) {
        return driver().chooseSlot(ax(strip), kind, verbose, replaceFirst);
    }
    // Gives nothing when the call succeeds, so comparing the result with an expected error fails
    // by itself if no error was thrown. Other exceptions pass through.
    template <typename Call> std::optional<InsertionError> failure(Call&& call) {
        try {
            call();
        } catch (const InsertionError& error) {
            return error;
        }
        return std::nullopt;
    }
};

TEST_F(LogicStripSlotsTest, EmptySlotsByTheirWordsOrHelpAndPluginGroupsByLabelsOrBySize) {
    // The width limits in the last row come from the worded slot, 100 wide: 30 % either way allows
    // 70 to 130. Widths of 129 and 71 are kept, while Gate, at 131, is dropped. Where no worded
    // slot gives a width, as in the third row, an unworded group cannot be judged and is dropped.
    const struct {
        const char* name;
        std::vector<Child> children;
        QStringList expected;
    } cases[] = {
        {"French words, out of order",
         {{Child::button, "Module audio", 100}, {Child::button, "Module MIDI", 40}, {Child::button, "Instrument", 70}},
         {"40 vide MIDI FX", "70 vide Instrument", "100 vide Audio FX"}},
        {"help texts in English and German",
         {{Child::buttonByHelp, "Slot für MIDI-Effekt", 40},
          {Child::buttonByHelp, "Audio effect slot", 100},
          {Child::buttonByHelp, "Instrument slot", 70},
          // An audio FX hint beside the word MIDI is no Audio FX slot.
          {Child::buttonByHelp, "Audio effect slot (MIDI)", 130}},
         {"40 vide MIDI FX", "70 vide Instrument", "100 vide Audio FX"}},
        {"unrecognised buttons: no slots, and unworded groups are dropped",
         {{Child::button, "Réglage", 40},
          {Child::unwordedPlugin, "Compressor", 70},
          {Child::plugin, "  Channel   EQ ", 100}},
         {"100 Channel EQ"}},
        {"unworded groups within 30 % of the first slot's width",
         {{Child::button, "Module audio", 160},
          {Child::unwordedPlugin, "Compressor", 70, 129},
          {Child::unwordedPlugin, "Gate", 100, 131},
          {Child::unwordedPlugin, "Chorus", 130, 71}},
         {"70 Compressor", "130 Chorus", "160 vide Audio FX"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(driver().stripSlots(ax(makeStrip(c.children)))), c.expected);
    }
    // The structure-only controls' words are reported once each.
    EXPECT_EQ(journal.size(), 3);
    EXPECT_TRUE(
        journal[0].startsWith("info: « list » reconnu par la structure, libellé « Flèche » absent de LogicLabels"))
        << journal[0].toStdString();
}

TEST_F(LogicStripSlotsTest, TheAudioEffectGoesAfterTheLastPluginElseIntoAGapElseNowhere) {
    // From the top: free at 40, Compressor at 62, free at 84, Channel EQ at 106. Nothing is free
    // below the last effect, so the choice falls back on a gap, and on the higher of the two.
    const auto chain = makeStrip({{Child::button, "Module audio", 40},
                                  {Child::plugin, "Compressor", 62},
                                  {Child::button, "Module audio", 84},
                                  {Child::plugin, "Channel EQ", 106}});
    EXPECT_EQ(choose(chain, InsertionSlot::audioFX, false).frame.top(), 40);
    EXPECT_EQ(journal, QStringList{"warning: Aucun slot libre après le dernier effet : insertion dans le slot vide "
                                   "laissé en position 1 de la chaîne (y=40)."});

    // The journal keeps growing from one call to the next, so it is emptied before its whole
    // content is compared.
    journal.clear();
    // With the last flag set, the first loaded effect is chosen although free slots exist, and it
    // is the one to be replaced. The verbose flag adds the line for each slot.
    const Slot first = choose(chain, InsertionSlot::audioFX, true, true);
    EXPECT_EQ(first.content, "Compressor");
    EXPECT_EQ(first.kind, InsertionSlot::audioFX);
    EXPECT_EQ(journal,
              (QStringList{"info:   y=40 [AXButton] vide Audio FX", "info:   y=62 [AXGroup] occupé « Compressor »",
                           "info:   y=84 [AXButton] vide Audio FX", "info:   y=106 [AXGroup] occupé « Channel EQ »",
                           "info: Premier slot Audio FX occupé par « Compressor » : il va être remplacé."}));

    // Four loaded effects and no free slot anywhere: there is neither a place after the last one
    // nor a gap, so an error is thrown and no effect is replaced unasked.
    const auto full = makeStrip(
        {{Child::plugin, "A", 40}, {Child::plugin, "B", 62}, {Child::plugin, "C", 84}, {Child::plugin, "D", 106}});
    journal.clear();
    EXPECT_EQ(failure([&] { choose(full, InsertionSlot::audioFX, false); }),
              InsertionError::noFreeSlot(InsertionSlot::audioFX));
    EXPECT_EQ(journal, QStringList{"info: Section Audio FX pleine (4 effets)."});

    // With the flag and no loaded effect, the first free slot as without it.
    const auto empty = makeStrip({{Child::button, "Module audio", 40}, {Child::button, "Module audio", 62}});
    EXPECT_EQ(choose(empty, InsertionSlot::audioFX, false, true).frame.top(), 40);
}

TEST_F(LogicStripSlotsTest, TheInstrumentSlotLiesBetweenTheMIDIAndAudioEffects) {
    // The instrument slot has no words of its own once loaded. It is known by its place, here 62,
    // between the MIDI slot at 40 and the audio slot at 84.
    const auto loaded = makeStrip(
        {{Child::button, "Module MIDI", 40}, {Child::plugin, "Alchemy", 62}, {Child::button, "Module audio", 84}});
    journal.clear();
    EXPECT_EQ(choose(loaded, InsertionSlot::instrument).content, "Alchemy");
    EXPECT_EQ(journal.last(), "warning: Instrument chargé « Alchemy » : il va être remplacé.");
    // Accepting the replacement changes the journal line from a warning to a plain note. The slot
    // chosen stays the same.
    driver().midiControlledPolicy().acceptReplacement();
    choose(loaded, InsertionSlot::instrument);
    EXPECT_EQ(journal.last(), "info: Instrument chargé « Alchemy » : il va être remplacé (remplacement accepté).");
    EXPECT_EQ(choose(loaded, InsertionSlot::midiFX).frame.top(), 40);
    EXPECT_TRUE(driver().isInstrumentStrip(ax(loaded)));

    // With no empty MIDI FX slot the strip is taken for an audio one, so asking for either an
    // instrument or a MIDI effect gives the same error.
    const auto audio = makeStrip({{Child::button, "Module audio", 40}});
    EXPECT_EQ(failure([&] { choose(audio, InsertionSlot::instrument); }),
              InsertionError(InsertionError::Case::notInstrumentTrack));
    journal.clear();
    EXPECT_EQ(failure([&] { choose(audio, InsertionSlot::midiFX, false); }),
              InsertionError(InsertionError::Case::notInstrumentTrack));
    EXPECT_TRUE(journal.last().startsWith("warning: Libellé « slot MIDI FX vide (MIDI plug-in) » introuvable"));
    EXPECT_FALSE(driver().isInstrumentStrip(ax(audio)));

    // Nothing between the two: slotsNotFound.
    const auto squeezed = makeStrip({{Child::button, "Module MIDI", 40}, {Child::button, "Module audio", 62}});
    EXPECT_EQ(failure([&] { choose(squeezed, InsertionSlot::instrument, false); }),
              InsertionError::slotsNotFound(InsertionSlot::instrument));
    EXPECT_FALSE(driver().isInstrumentStrip(ax(squeezed)));
}

TEST_F(LogicStripSlotsTest, SlotQueriesAroundTheLastPlugin) {
    const auto slotsOf = [this](const std::vector<Child>& children) {
        return driver().stripSlots(ax(makeStrip(children)));
    };
    const auto tops = [](const QList<StripSlot>& slotList) {
        QList<double> found;
        for (const StripSlot& slot : slotList)
            found << slot.frame.top();
        return found;
    };
    // Without a plug-in, "after the last" begins at the top, so the first free slot is the one at
    // 40 and none lies above.
    const auto none = slotsOf({{Child::button, "Module audio", 40}, {Child::button, "Module audio", 62}});
    EXPECT_EQ(firstFreeSlotAfterLastPlugin(none)->frame.top(), 40);
    EXPECT_TRUE(freeSlotsAboveLastPlugin(none).isEmpty());

    // An empty slot level with the last plug-in is neither after nor above it.
    const auto level = slotsOf({{Child::button, "Module audio", 20},
                                {Child::plugin, "Compressor", 40},
                                {Child::button, "Module audio", 40},
                                {Child::button, "Module audio", 62}});
    EXPECT_EQ(firstFreeSlotAfterLastPlugin(level)->frame.top(), 62);
    EXPECT_EQ(tops(freeSlotsAboveLastPlugin(level)), QList<double>{20});
    EXPECT_EQ(tops(occupiedSlots(level)), QList<double>{40});
}

TEST_F(LogicStripSlotsTest, TheLoadedMIDIEffectsOfTheSelectedStripReachTwoPointsBelowTheEmptySlot) {
    // The names are read from the selected strip, which the driver looks for in the inspector of
    // the main window. The strip therefore needs this whole chain of parents.
    const auto main = window("Démo - Pistes");
    const auto inspector = add("AXGroup", {{"AXDescription", "Inspecteur"}}, QRectF(0, 80, 240, 900), main);
    const auto area = add("AXLayoutArea", {}, QRectF(0, 80, 240, 900), inspector);
    // Chord Trigger runs from 40 to 60 while the empty MIDI slot starts at 58. The overlap of two
    // points is tolerated, or the second effect would be missed. Alchemy, at 80, lies below the
    // empty slot and is not counted.
    auto strip = makeStrip({{Child::plugin, "Arpeggiator", 20},
                            {Child::plugin, "Chord Trigger", 40},
                            {Child::button, "Module MIDI", 58},
                            {Child::plugin, "Alchemy", 80},
                            {Child::button, "Module audio", 102}});
    area->addChild(strip);
    EXPECT_EQ(driver().loadedMIDIFXNames(), (QStringList{"Arpeggiator", "Chord Trigger"}));

    // An audio strip has no list at all, not an empty one; nor has a window without a frame.
    strip->removeFromParent();
    area->addChild(makeStrip({{Child::plugin, "Compressor", 40}, {Child::button, "Module audio", 62}}));
    EXPECT_EQ(driver().loadedMIDIFXNames(), std::nullopt);
    // Without its size the window has no frame, and the strip can no longer be placed within it.
    main->remove("AXSize");
    EXPECT_EQ(driver().loadedMIDIFXNames(), std::nullopt);
}

} // namespace
