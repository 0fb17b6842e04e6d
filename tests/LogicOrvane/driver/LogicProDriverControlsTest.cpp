/*
 * Checks how the driver recognises controls in Logic's windows, mixer strips and track headers,
 * and how it words them for the journal. Each tree test builds accessibility nodes under one
 * application, wraps them with ax() and passes them to a free function such as libraryButton,
 * slotControls or inputFormatControl. The strip tests add slots with chosen frames, since which
 * section a slot belongs to depends on its distance from its neighbours. The order in which nodes
 * are added matters throughout: expected results are given as child indexes, and ties go to the
 * earlier node.
 */
#include "LogicOrvane/driver/Controls.h"
#include "LogicOrvane/driver/ElementText.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/Slot.h"
#include "LogicOrvane/driver/StripSlots.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "tests/LogicOrvane/driver/LogicDriverFixture.h"

#include <gtest/gtest.h>
#include <vector>

using namespace orvane;
using namespace orvane::logic;
using orvane::logic::testing::LogicDriverFixture;
using orvane::platform::ax::Node;
using orvane::platform::ax::Value;

namespace {

using Attributes = std::vector<std::pair<const char*, const char*>>;

class LogicProDriverControlsTest : public ::testing::Test, protected LogicDriverFixture {
protected:
    // The fixture base is constructed before the members, so its process id, clock and
    // accessibility service are ready when the application is made and registered.
    LogicProDriverControlsTest() : app(platform::ax::Application::make(pid, clock)) {
        accessibility.addApplication(app);
    }

    // A node under `parent` (the application's root when none), with its texts and its frame.
    std::shared_ptr<Node> add(const char* role, Attributes attributes = {}, std::optional<QRectF> frame = {},
                              std::shared_ptr<Node> parent = {}) {
        // A node without a parent hangs directly under the root and stays there for the rest of
        // the test, beside those of earlier cases.
        auto node = (parent ? parent : app->root())->addChild(Node::make(role));
        for (const auto& [name, value] : attributes)
            node->set(name, QString::fromUtf8(value));
        // Without a frame neither AXPosition nor AXSize is set, which is how the tests make an
        // element whose place cannot be read.
        if (frame)
            node->set("AXPosition", Value::point(frame->topLeft())).set("AXSize", Value::size(frame->size()));
        return node;
    }
    // Two wraps of the same node compare equal, and the expectations rely on that to tell which
    // element was found.
    static AXNode ax(const std::shared_ptr<Node>& node) { return AXNode(node->element()); }

    std::shared_ptr<platform::ax::Application> app;
};

TEST_F(LogicProDriverControlsTest, TheLibraryButtonByItsIdentifierBeatsOneByItsWords) {
    const auto window = add("AXWindow");
    // A toolbar gives no candidate by words, and its identified buttons lie at most two levels down.
    const auto toolbar = add("AXToolbar", {}, {}, window);
    // The right title in the wrong place: this check box must not be taken, because it lies in the
    // toolbar.
    add("AXCheckBox", {{"AXTitle", "Library"}}, {}, toolbar);
    // Two nested groups put the button at the third level below the toolbar, one too deep to be
    // found even with the right identifier.
    const auto deep = add("AXGroup", {}, {}, add("AXGroup", {}, {}, toolbar));
    add("AXButton", {{"AXIdentifier", "controlBar/libraryButton"}}, {}, deep);
    EXPECT_EQ(libraryButton(ax(window)), std::nullopt);

    const auto controls = add("AXGroup", {}, {}, window);
    add("AXCheckBox", {{"AXDescription", "Bibliothek"}}, {}, controls);
    // Its title matches as well, but it comes second. The one before it wins through its
    // description alone.
    add("AXCheckBox", {{"AXTitle", "Bibliothèque"}, {"AXDescription", "Autre"}}, {}, controls);
    // The first worded check box of a group, its description read when it has no title.
    EXPECT_EQ(libraryButton(ax(window))->first, ax(controls->children()[0]));

    // This group comes after the one with the worded check boxes, so finding its button shows that
    // identifiers are searched through the groups before any words are considered.
    const auto later = add("AXGroup", {}, {}, window);
    const auto identified = add("AXButton", {{"AXIdentifier", "controlBar/libraryButton"}}, {}, later);
    const auto found = libraryButton(ax(window));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, ax(identified));
    // The result pairs the element with the snapshot it was recognised by, so a caller can read
    // the identifier without asking again.
    EXPECT_EQ(found->second.identifier, "controlBar/libraryButton");

    // The toolbar's own button, two levels down, comes before the groups.
    const auto inToolbar =
        add("AXButton", {{"AXIdentifier", "controlBar/libraryButton"}}, {}, add("AXGroup", {}, {}, toolbar));
    EXPECT_EQ(libraryButton(ax(window))->first, ax(inToolbar));
}

TEST_F(LogicProDriverControlsTest, SlotControlsByTheirWordsElseByTheLayout) {
    // Each control gets AXPress. The flag adds a second, custom action, which in the layout rule
    // marks the arrow that opens the plug-in list.
    struct Control {
        const char* role;
        const char* description;
        bool customAction = false;
    };
    // Words decide when the list button and the bypass switch are both recognised; the open button
    // may then be missing. Otherwise the layout needs at least two buttons and a switch. Within
    // the layout, a button worded as the list keeps that role even against one with a custom
    // action, as the last case shows: "Liste" is the list and "b2" the open button.
    const struct {
        const char* name;
        std::vector<Control> children;
        // Indexes of the children expected; -1 for none.
        int list;
        int open;
        bool byLabels;
    } cases[] = {
        {"list and bypass by words, no open button",
         {{"AXButton", "Greffon"}, {"AXButton", "Liste"}, {"AXCheckBox", "Inactif"}},
         1,
         -1,
         true},
        {"all three by words", {{"AXCheckBox", "bypass"}, {"AXButton", "open"}, {"AXButton", "list"}}, 2, 1, true},
        {"two unnamed buttons, no switch", {{"AXButton", ""}, {"AXButton", ""}}, -1, -1, false},
        {"one button and a switch", {{"AXButton", "Liste"}, {"AXCheckBox", "x"}}, -1, -1, false},
        {"the button with a custom action is the arrow",
         {{"AXButton", "b1"}, {"AXButton", "b2", true}, {"AXButton", "b3"}, {"AXCheckBox", "s1"}, {"AXCheckBox", "s2"}},
         1,
         0,
         false},
        {"without one the last button", {{"AXButton", "b1"}, {"AXButton", "b2"}, {"AXCheckBox", "s1"}}, 1, 0, false},
        {"the list by words without its partners, by layout",
         {{"AXButton", "Liste"}, {"AXButton", "b2", true}, {"AXCheckBox", "s1"}},
         0,
         1,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto group = add("AXGroup");
        for (const Control& control : c.children) {
            auto node = add(control.role, {{"AXDescription", control.description}}, {}, group);
            node->addAction("AXPress");
            if (control.customAction)
                node->addAction("Afficher le menu");
        }
        // The snapshots keep the order in which the children were added, so the indexes of the
        // case point into this list.
        const auto children = childrenWithSnapshots(ax(group));
        const auto controls = slotControls(children);
        // A negative list index means no controls at all, whereas a negative open index means only
        // that the open button is missing.
        if (c.list < 0) {
            EXPECT_EQ(controls, std::nullopt);
            continue;
        }
        ASSERT_TRUE(controls);
        EXPECT_EQ(controls->listButton, children[c.list].first);
        EXPECT_EQ(controls->openButton, c.open < 0 ? std::nullopt : std::optional<AXNode>(children[c.open].first));
        EXPECT_EQ(controls->matchedByLabels, c.byLabels);
        // The texts are filled in only for a match by layout, where they record what the controls
        // were called. The bypass text is that of the first switch, so "s1" even when "s2"
        // follows.
        if (c.byLabels) {
            EXPECT_FALSE(controls->listText || controls->openText || controls->bypassText);
        } else {
            EXPECT_EQ(controls->listText, children[c.list].second.description);
            EXPECT_EQ(controls->openText, children[c.open].second.description);
            EXPECT_EQ(controls->bypassText, "s1");
        }
    }
}

// Adds slot builders to the tree helpers. A slot here is both a node in the tree and a StripSlot
// that repeats its frame and role.
class LogicStripSectionsTest : public LogicProDriverControlsTest {
protected:
    // A slot of the strip, 100 pt wide, from `top` down `height` points.
    StripSlot slot(qreal top, qreal height, std::optional<InsertionSlot> emptyKind,
                   std::optional<QString> plugin = {}) {
        // The left edge and the width are the same for all slots, so only the vertical distances
        // differ between cases. A plug-in name makes the slot a group, its absence a button.
        const QRectF frame(10, top, 100, height);
        return {ax(add(plugin ? "AXGroup" : "AXButton", {}, frame)),
                frame,
                plugin ? "AXGroup" : "AXButton",
                {},
                emptyKind,
                plugin,
                {}};
    }
    // A loaded slot has a name and no empty kind; an empty one has a kind and no name. A slot with
    // neither stands for one that could not be identified.
    StripSlot loaded(qreal top, const QString& name, qreal height = 20) { return slot(top, height, {}, name); }
    StripSlot empty(qreal top, InsertionSlot kind, qreal height = 20) { return slot(top, height, kind); }
};

TEST_F(LogicStripSectionsTest, TheAudioEffectsOfAnInstrumentStripLieBelowItsInstrumentUpToTheFirstGap) {
    // With 20 pt slots the bottoms lie at 20, 42 and 64, so the second effect at 74 leaves a gap
    // of exactly 10. The slot at 130.5 lies 14.5 pt below the unidentified one, which is too far.
    const StripSlot midi = empty(0, InsertionSlot::midiFX);
    const StripSlot instrument = loaded(22, "Alchemy");
    const StripSlot first = loaded(44, "Compressor");
    // 10 pt below: half a slot, still in the run.
    const StripSlot second = empty(74, InsertionSlot::audioFX);
    const StripSlot unknown = slot(96, 20, {});
    const StripSlot apart = empty(130.5, InsertionSlot::audioFX);
    // The unidentified slot is left out although it lies only 2 pt below the run.
    EXPECT_EQ(audioEffectSlots({midi, instrument, first, second, unknown, apart}), (QList<StripSlot>{first, second}));
    // A gap of 10.5 pt under a 20 pt slot ends the run.
    const StripSlot later = empty(74.5, InsertionSlot::audioFX);
    EXPECT_EQ(audioEffectSlots({midi, instrument, first, later}), QList<StripSlot>{first});
    // Under small slots the gap allowed is 4 pt.
    const StripSlot small = empty(44, InsertionSlot::audioFX, 4);
    // The small slot ends at 48. A start at 52.5 leaves 4.5 pt and ends the run, while 52 leaves
    // exactly 4 and continues it. Half of the slot's height would allow only 2 pt.
    EXPECT_EQ(leadingSlotRun({small, empty(52.5, InsertionSlot::audioFX, 4)}), QList<StripSlot>{small});
    EXPECT_EQ(leadingSlotRun({small, empty(52, InsertionSlot::audioFX, 4)}).size(), 2);
    EXPECT_EQ(leadingSlotRun({}), QList<StripSlot>{});

    // An empty instrument slot below the MIDI FX slot is the anchor, whatever loaded slot comes first.
    const StripSlot emptyInstrument = empty(44, InsertionSlot::instrument);
    const StripSlot effect = loaded(66, "Chorus");
    // Anchoring on the loaded "Alchemy" would have started the section one slot too early, at the
    // empty instrument slot.
    EXPECT_EQ(audioEffectSlots({midi, instrument, emptyInstrument, effect}), QList<StripSlot>{effect});
    // Nothing below the MIDI FX slot, or nothing below the instrument: no section.
    EXPECT_EQ(audioEffectSlots({loaded(-40, "Arpeggiator"), midi}), std::nullopt);
    // No value, rather than an empty list, tells the caller that the section could not be located.
    EXPECT_EQ(audioEffectSlots({midi, instrument}), std::nullopt);
}

TEST_F(LogicStripSectionsTest, ADrumMachineDesignerSlotIsNeverAnAudioEffect) {
    const StripSlot designer = loaded(0, "Drum Machine Designer");
    const StripSlot effect = loaded(22, "Channel EQ");
    const StripSlot free = empty(44, InsertionSlot::audioFX);
    // The designer is found by its name wherever it stands in the list, here second.
    EXPECT_EQ(drumMachineDesignerSlot({effect, designer, free}), designer);
    // There is no MIDI FX slot here, so the designer's slot itself serves as the instrument, and
    // the effects start below it.
    EXPECT_EQ(audioEffectSlots({designer, effect, free}), (QList<StripSlot>{effect, free}));
    // An audio strip: every slot counts.
    EXPECT_EQ(audioEffectSlots({effect, free}), (QList<StripSlot>{effect, free}));

    for (const auto& [name, found] :
         std::initializer_list<std::pair<const char*, bool>>{{"Drummer Machine Designer", true},
                                                             {"designer-drum machine 2", true},
                                                             {"Drum Machine", false},
                                                             {"", false},
                                                             {"My Drum Machine Designer", false}})
        EXPECT_EQ(drumMachineDesignerSlot({loaded(0, QString::fromUtf8(name))}).has_value(), found) << name;
    // With an empty MIDI FX slot in the strip the same designer slot is not reported.
    EXPECT_EQ(drumMachineDesignerSlot({empty(0, InsertionSlot::midiFX), designer}), std::nullopt);
}

TEST_F(LogicStripSectionsTest, LoadedMIDIEffectsAreThoseAboveTheLastEmptyMIDIEffectSlot) {
    // The empty MIDI FX slot starts at 40. "Chord Trigger" ends at 42, an overlap of 2 pt that
    // still counts as above; "Scripter" runs from 0.5 to 42.5, and its 2.5 pt are too much.
    const StripSlot arpeggiator = loaded(0, "Arpeggiator");
    // Its bottom 2 pt below the empty slot's top: still above it.
    const StripSlot chord = loaded(22, "Chord Trigger");
    const StripSlot midi = empty(40, InsertionSlot::midiFX);
    const StripSlot touching = loaded(0.5, "Scripter", 42);
    const StripSlot instrument = loaded(62, "Alchemy");
    EXPECT_EQ(loadedMIDIEffectSlots({arpeggiator, chord, touching, midi, instrument}),
              (QList<StripSlot>{arpeggiator, chord}));
    // An empty MIDI FX slot with nothing above it gives an empty list. Without such a slot the
    // boundary is unknown and there is no value.
    EXPECT_EQ(loadedMIDIEffectSlots({midi, instrument}), QList<StripSlot>{});
    EXPECT_EQ(loadedMIDIEffectSlots({arpeggiator, instrument}), std::nullopt);

    // The content of a slot is its plug-in's name, and an empty text when nothing is loaded.
    const Slot chosen = Slot::from(instrument, InsertionSlot::instrument);
    EXPECT_EQ(chosen.content, "Alchemy");
    EXPECT_EQ(chosen.frame, instrument.frame);
    EXPECT_EQ(Slot::from(midi, std::nullopt).content, "");
}

TEST_F(LogicProDriverControlsTest, TrackHeaderRows) {
    // A header is a layout item less than 500 pt high whose first text field has a description,
    // and which also holds a radio button and a check box. Each failing case breaks one of these
    // conditions.
    const struct {
        const char* name;
        const char* role;
        qreal height;
        std::vector<std::pair<const char*, const char*>> children;
        bool header;
    } cases[] = {
        {"a header",
         "AXLayoutItem",
         480,
         {{"AXCheckBox", "m"}, {"AXTextField", "Basse"}, {"AXRadioButton", ""}, {"AXCheckBox", "s"}},
         true},
        {"500 pt high",
         "AXLayoutItem",
         500,
         {{"AXTextField", "Basse"}, {"AXRadioButton", ""}, {"AXCheckBox", ""}},
         false},
        {"no layout item", "AXGroup", 40, {{"AXTextField", "Basse"}, {"AXRadioButton", ""}, {"AXCheckBox", ""}}, false},
        {"the first text field undescribed",
         "AXLayoutItem",
         40,
         {{"AXTextField", ""}, {"AXTextField", "Basse"}, {"AXRadioButton", ""}, {"AXCheckBox", ""}},
         false},
        {"no check box", "AXLayoutItem", 40, {{"AXTextField", "Basse"}, {"AXRadioButton", ""}}, false},
        {"no radio button", "AXLayoutItem", 40, {{"AXTextField", "Basse"}, {"AXCheckBox", ""}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows stay under the root. The first case must remain first, since its row is read
        // again after the loop as the root's child 0.
        const auto row = add(c.role, {}, QRectF(0, 100, 300, c.height));
        for (const auto& [role, description] : c.children)
            add(role, {{"AXDescription", description}}, {}, row);
        EXPECT_EQ(isTrackHeaderRow(ax(row)), c.header);
    }
    // The answer holds the first radio button and the first check box.
    const auto header = trackHeaderCheckbox(childrenWithSnapshots(ax(app->root()->children()[0])));
    ASSERT_TRUE(header);
    // The row has two check boxes, "m" and "s". The earlier one is returned.
    EXPECT_EQ(header->checkBox.second.description, "m");
    EXPECT_EQ(header->radioButton.first, ax(app->root()->children()[0]->children()[2]));
    // A row without frame is no header.
    const auto unframed = add("AXLayoutItem");
    for (const char* role : {"AXTextField", "AXRadioButton", "AXCheckBox"})
        add(role, {{"AXDescription", "Basse"}}, {}, unframed);
    EXPECT_FALSE(isTrackHeaderRow(ax(unframed)));
}

TEST_F(LogicProDriverControlsTest, JournalTextsOfHeadersAndElements) {
    QList<TrackHeader> headers{
        {"Basse", "", false, false, false}, {"Batterie", "", true, true, false}, {"Piano", "", true, false, false}};
    // Indexes count from 0 and the printed positions from 1.
    EXPECT_EQ(headerLabel(0, headers), "« Basse » (position 1 sur 3)");
    EXPECT_EQ(selectedHeadersText(headers), "« Batterie » (position 2 sur 3) + « Piano » (position 3 sur 3)");
    headers[1].selected = headers[2].selected = false;
    EXPECT_EQ(selectedHeadersText(headers), "aucun en-tête sélectionné (3 en-têtes)");
    // French uses the singular for zero, hence "0 en-tête" here against "3 en-têtes" above.
    EXPECT_EQ(selectedHeadersText({}), "aucun en-tête sélectionné (0 en-tête)");

    const auto window = add("AXWindow", {{"AXTitle", "Démo - Pistes"}});
    const auto strip = add("AXLayoutItem", {{"AXDescription", "Basse"}}, {}, window);
    // An empty description is passed over and the title is used in its place.
    const auto group = add("AXGroup", {{"AXDescription", ""}, {"AXTitle", "Channel EQ"}}, {}, strip);
    EXPECT_EQ(describeElement(ax(group)), "AXGroup « Channel EQ »");
    // Six children, of which the description lists the first five. The second has no role and is
    // shown as "?".
    for (int i = 1; i <= 6; ++i)
        add(i == 2 ? "" : "AXButton", {{"AXDescription", QByteArray::number(i).constData()}}, {}, group);
    // This check box has no text. It does not appear in the description of its button, though the
    // ancestry below starts from it with empty quotes.
    add("AXCheckBox", {}, {}, group->children()[0]);
    EXPECT_EQ(describeElement(ax(group)),
              "AXGroup « Channel EQ » [AXButton « 1 », ? « 2 », AXButton « 3 », AXButton « 4 », AXButton « 5 »]");
    EXPECT_EQ(describeElement(ax(group->children()[0])), "AXButton « 1 »");

    // The walk goes from the element upwards, and the window itself is left out.
    EXPECT_EQ(ancestryText(ax(group)), "AXGroup « Channel EQ » ← AXLayoutItem « Basse »");
    // At most three elements are named: the strip "Basse" above the group no longer appears.
    EXPECT_EQ(ancestryText(ax(group->children()[0]->children()[0])),
              "AXCheckBox «  » ← AXButton « 1 » ← AXGroup « Channel EQ »");
    EXPECT_EQ(ancestryText(ax(window)), "");
    // Without a window, the walk ends at the top.
    EXPECT_EQ(ancestryText(ax(add("AXGroup", {{"AXTitle", "Seul"}}))).split(" ← ").size(), 2);

    const auto many = add("AXGroup");
    // Five more than the limit of 40, so the last one kept is number 39 counted from 0.
    for (int i = 0; i < 45; ++i)
        add("AXStaticText", {{"AXTitle", QByteArray::number(i).constData()}}, {}, many);
    const QStringList descriptions = childDescriptions(ax(many));
    ASSERT_EQ(descriptions.size(), 40);
    EXPECT_EQ(descriptions.last(), "AXStaticText « 39 »");
}

TEST_F(LogicProDriverControlsTest, TheInputFormatControlByItsWordsElseBesideTheInputSlot) {
    struct Child {
        const char* role;
        Attributes texts;
        QRectF frame;
    };
    // The slot spans 100 to 160 horizontally and its middle is at a height of 58. A 12 pt button
    // at 162, 52 is thus 2 pt to its right and exactly level.
    const QRectF slot(100, 50, 60, 16);
    // Words for the input format decide first, wherever the control lies. Otherwise an input slot
    // is the anchor, and a narrower, level control close to either side is taken. On the left, a
    // button from 89 to 101 overlaps by 1 pt and passes; one from 90 to 102 overlaps by 2 and does
    // not. In the last but one case the slot's centre is at 130 and the others at 176, 168, 90 and
    // 168: two are 38 pt away, and the earlier wins.
    const struct {
        const char* name;
        std::vector<Child> children;
        int expected;
    } cases[] = {
        {"words in the help only beat an earlier input slot",
         {{"AXButton", {{"AXDescription", "Input"}}, slot},
          {"AXButton", {{"AXHelp", "Modifie le format d'entrée"}}, {400, 400, 10, 10}}},
         1},
        {"words on a text are no control", {{"AXStaticText", {{"AXTitle", "Input Format"}}, {162, 52, 12, 12}}}, -1},
        {"a monitor input is no anchor, the next input slot is",
         {{"AXButton", {{"AXDescription", "Input Monitoring"}}, {0, 50, 60, 16}},
          {"AXButton", {}, {62, 52, 12, 12}},
          {"AXButton", {{"AXHelp", "Eingangs-Slot"}}, slot},
          {"AXButton", {}, {162, 52, 12, 12}}},
         3},
        {"gap -1 on the left is a candidate",
         {{"AXButton", {{"AXDescription", "Entrée 1"}}, slot}, {"AXPopUpButton", {}, {89, 52, 12, 12}}},
         1},
        {"gap -2 is not",
         {{"AXButton", {{"AXDescription", "Entrée 1"}}, slot}, {"AXButton", {}, {90, 52, 12, 12}}},
         -1},
        {"gap 14 is not",
         {{"AXButton", {{"AXDescription", "Entrée 1"}}, slot}, {"AXButton", {}, {174, 52, 12, 12}}},
         -1},
        {"centres 6 pt apart are not level",
         {{"AXButton", {{"AXDescription", "input"}}, slot}, {"AXButton", {}, {162, 58, 12, 12}}},
         -1},
        {"as wide as the slot is not a candidate",
         {{"AXButton", {{"AXDescription", "input"}}, slot}, {"AXButton", {}, {162, 52, 60, 12}}},
         -1},
        {"the nearest centre, the earlier on a tie",
         {{"AXButton", {{"AXDescription", "ingresso"}}, slot},
          {"AXCheckBox", {}, {170, 52, 12, 12}},
          {"AXMenuButton", {}, {166, 52, 4, 12}},
          {"AXButton", {}, {86, 52, 8, 12}},
          {"AXButton", {}, {162, 52, 12, 12}}},
         2},
        {"no anchor", {{"AXButton", {{"AXDescription", "Sortie"}}, slot}, {"AXButton", {}, {162, 52, 12, 12}}}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto strip = add("AXLayoutItem");
        for (const Child& child : c.children) {
            add(child.role, child.texts, child.frame, strip);
        }
        const auto control = inputFormatControl(ax(strip));
        // When nothing is found though something was expected, the strip itself stands in for the
        // result, so the comparison fails with a message and the loop goes on.
        if (c.expected < 0)
            EXPECT_EQ(control, std::nullopt);
        else
            EXPECT_EQ(control.value_or(ElementWithSnapshot{ax(strip), {}}).first, ax(strip->children()[c.expected]));
    }
    // An anchor without frame gives none.
    const auto strip = add("AXLayoutItem");
    // The words identify the slot, but without a frame there is nothing to measure the neighbour's
    // distance from.
    add("AXButton", {{"AXDescription", "Input"}}, {}, strip);
    add("AXButton", {}, QRectF(162, 52, 12, 12), strip);
    EXPECT_EQ(inputFormatControl(ax(strip)), std::nullopt);
}

TEST(LogicInputFormat, StereoFirstOnEachTextAndTheValueFirst) {
    // The value, the description and the title are read in that order, and the first that names a
    // format decides: a value of "Mono" beats a description of "Stereo". An empty or meaningless
    // value passes the question on. A text with both words, such as "Mono/Stereo", counts as
    // stereo, and a single side such as "Gauche" as mono.
    const struct {
        std::optional<QString> value, description, title;
        InputFormat format;
    } cases[] = {
        {"", "Mono", std::nullopt, InputFormat::mono},
        {"Stéréo", "Mono", std::nullopt, InputFormat::stereo},
        {"Mono", "Stereo", std::nullopt, InputFormat::mono},
        {std::nullopt, "Mono/Stereo", std::nullopt, InputFormat::stereo},
        {std::nullopt, std::nullopt, "Gauche", InputFormat::mono},
        {"—", "Format", "Entrée", InputFormat::unknown},
        {std::nullopt, std::nullopt, std::nullopt, InputFormat::unknown},
    };
    for (const auto& c : cases) {
        AXNode::Snapshot control;
        control.value = c.value;
        control.description = c.description;
        control.title = c.title;
        EXPECT_EQ(inputFormat(control), c.format)
            << c.value.value_or("-").toStdString() << " " << c.description.value_or("-").toStdString();
    }
}

} // namespace
