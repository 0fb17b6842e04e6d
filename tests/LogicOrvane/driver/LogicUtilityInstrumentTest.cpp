// The utility instrument in the Instrument slot, over a project window built here: the
// inspector's strip with its slots, whose Instrument slot opens the menus the test queues (the
// last one again for every later opening). A pressed plug-in closes the menu and, unless the test
// says otherwise, shows in the slot; Escape closes the open menu.

#include "LogicOrvane/capture/LogicCaptureGuard.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/MenuItems.h"
#include "platform/MacKeyCodes.h"
#include "tests/LogicOrvane/driver/LazyLogicDriver.h"
#include "tests/LogicOrvane/driver/LogicOpenMenu.h"
#include "tests/LogicOrvane/driver/LogicTreeFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>

using namespace orvane;
using namespace orvane::logic;
using namespace std::chrono_literals;
using orvane::platform::ax::Error;
using orvane::platform::ax::Node;
using orvane::platform::ax::Value;

namespace {

using M = orvane::logic::testing::MenuTree;

// The only two titles SetUp's onLeaf takes for variants: a menu built with another variant name
// would load that name as if it were a plug-in.
const std::vector<M> variants = {{"Mono"}, {"Stéréo"}};
// Holds the external instrument twice, under Utility and at the top level, so the order of the
// paths decides: stereo ends on « Utilitaire › Gain », mono on the top-level « Instrument externe
// ».
const std::vector<M> frenchInstruments = {{"Aucun module"},
                                          {"Utilitaire", {{"Gain", variants}, {"Instrument externe", variants}}},
                                          {"Instrument externe", variants},
                                          {"Sampler"}};
// Begins with « Aucun module » just as the instrument menu does, so that entry cannot tell the two
// apart; what follows holds no utility path.
const std::vector<M> effects = {{"Aucun module"}, {"EQ", {{"Channel EQ"}}}, {"Reverb", {{"ChromaVerb"}}}};

// One slot of the strip, top edge `y`: an empty slot's button or a loaded plug-in's group.
struct Child {
    enum Kind { button, plugin } kind;
    QString words;
    double y;
    // Marks the slot whose opener gets an AXPress action in rebuild() and whose content load()
    // replaces; strip() sets it on one child.
    bool instrument = false;
    double height = 20;
};

// A press goes round in a circle: the slot's AXPress sets shown.open, the pressed leaf calls
// onLeaf, load() rewrites the Instrument child, and rebuild() makes the slot nodes the driver
// reads next. `children` is the model and the nodes are derived from it, so a test that edits
// `children` itself must call rebuild() afterwards.
class LogicUtilityInstrumentTest : public ::testing::Test, protected orvane::logic::testing::LogicTreeFixture {
protected:
    void SetUp() override {
        prefer("fr");
        // A pressed plug-in shows in the Instrument slot unless the test says otherwise; a
        // variant loads the plug-in it belongs to.
        shown.onLeaf = [this](const QString& title, const QString& owner) {
            // « Stéréo » pressed under « Gain » comes with the owner « Gain » and loads « Gain »;
            // « Sampler », which has no variants, loads under its own title. `loads` is read at
            // the moment of the press, so a test can change it after SetUp.
            if (loads)
                load(title == "Mono" || title == QString::fromUtf8("Stéréo") ? owner : title);
        };
        // Parent of the menus, kept apart from stripNode because rebuild() removes whatever hangs
        // under the strip.
        menuHolder = add("AXGroup");
        main = window("Démo - Pistes");
        const auto tracks = add("AXGroup", {{"AXDescription", "Pistes"}}, QRectF(240, 80, 1000, 500), main);
        header(tracks, "Piste test", {250, 100, 260, 46}, true);
        const auto inspector = add("AXGroup", {{"AXDescription", "Inspecteur"}}, QRectF(0, 80, 240, 900), main);
        const auto strips = add("AXLayoutArea", {}, QRectF(0, 80, 240, 900), inspector);
        stripNode =
            add("AXLayoutItem", {{"AXDescription", "Piste test"}, {"AXHelp", "Tranche de console, inspecteur gauche"}},
                QRectF(4, 90, 110, 800), strips);
        // The strip is made the selected child of its area, as the strip of the selected track.
        strips->set("AXSelectedChildren", Value(Value::List{stripNode->element()}));
        // Must stay the same words as the track header and the strip's description above, since
        // the test track is given to the guard by name.
        testTrack.setValue(QStringLiteral("Piste test"));
    }

    // The strip: an empty MIDI FX slot, the Instrument slot (empty when `instrument` is empty),
    // the audio effects `effectsAt` (name, top), then the empty Audio FX slot.
    void strip(const QString& instrument, double instrumentY = 160,
               const std::vector<std::pair<QString, double>>& effectsAt = {}, double instrumentHeight = 20) {
        // The order matters to the tests: index 0 is the MIDI FX slot, which the Track Stack case
        // erases, and index 1 is the Instrument slot, whose words are checked after a fill.
        children = {{Child::button, "Module MIDI", 130}};
        children.push_back({instrument.isEmpty() ? Child::button : Child::plugin,
                            instrument.isEmpty() ? QStringLiteral("Instrument") : instrument, instrumentY, true,
                            instrumentHeight});
        double y = 220;
        for (const auto& [name, top] : effectsAt) {
            children.push_back({Child::plugin, name, top});
            // The empty audio slot lies 30 pt below the last effect: with « Channel EQ » at 190 it
            // is at 220, the same place as without effects. Effects must be listed from top to
            // bottom, because the last one decides.
            y = top + 30;
        }
        children.push_back({Child::button, "Module audio", y});
        rebuild();
    }
    void rebuild() {
        // The slot nodes are made anew but stripNode stays, which is why a fill can still return
        // an element equal to stripElement() after load() has changed the slot.
        stripNode->removeAllChildren();
        for (const Child& child : children) {
            const QRectF frame(9, child.y, 100, child.height);
            NodePtr opener;
            if (child.kind == Child::button) {
                opener = add("AXButton", {{"AXDescription", child.words}}, frame, stripNode);
            } else {
                const auto group = add("AXGroup", {{"AXDescription", child.words}}, frame, stripNode);
                add("AXCheckBox", {{"AXDescription", "Inactif"}}, {}, group);
                add("AXButton", {{"AXDescription", "Ouvrir"}}, {}, group);
                // A loaded plug-in opens its menu from « Liste », so the action below lands on a
                // button inside the group, while an empty slot's button carries it directly.
                opener = add("AXButton", {{"AXDescription", "Liste"}}, {}, group);
            }
            if (child.instrument)
                opener->addAction("AXPress", [this](Node&) {
                    // With two menus queued, the first press opens the first and drops it, and the
                    // second and later presses open the other, which stays queued. At least one
                    // menu must be queued before a press, as back() of an empty deque is
                    // undefined.
                    shown.open = menus.size() > 1 ? menus.front() : menus.back();
                    if (menus.size() > 1)
                        menus.pop_front();
                    ++opened;
                    return Error::Success;
                });
        }
    }
    // Queues the menu the Instrument slot opens next.
    void opens(const std::vector<M>& items) { menus.push_back(shown.add(menuHolder, items)); }
    // Keeps the slot's top and height, so a loaded plug-in is found where the empty slot was, and
    // rebuilds at once so that the driver's next reading shows it.
    void load(const QString& plugin) {
        for (Child& child : children) {
            if (child.instrument)
                child = {Child::plugin, plugin, child.y, true, child.height};
        }
        rebuild();
    }
    // Turns a refusal into a value that can be compared: nullopt means the call returned. Another
    // type of exception is not caught here and fails the test by itself.
    template <typename Call> std::optional<InsertionError> failure(Call&& call) {
        try {
            call();
        } catch (const InsertionError& error) {
            return error;
        }
        return std::nullopt;
    }
    // The journal without the strip location's lines.
    QStringList lines() const {
        QStringList kept;
        for (const QString& line : journal) {
            if (!line.contains(QString::fromUtf8(": Tranche « ")) && !line.contains(" de console trouv"))
                kept << line;
        }
        return kept;
    }
    qsizetype escapes() const {
        qsizetype count = 0;
        // Key-downs alone are counted, so one stroke of Escape with its key-up gives 1 and not 2.
        for (const auto& entry : input.log())
            count +=
                entry.kind == platform::InputSynth::Kind::KeyDown && entry.keyCode == platform::MacKeyCodes::escape;
        return count;
    }
    AXNode stripElement() const { return ax(stripNode); }
    QRectF frame() const { return {0, 0, 1600, 1000}; }

    CaptureTestTrack testTrack;
    LegacyMenuDumpOnce legacyDump;
    OncePerProcess once;
    // Built from the two members above, which must stay declared before it: members are
    // initialised in the order of their declaration.
    LogicCaptureGuard guard{testTrack, legacyDump};
    // `app` is dereferenced while the members are built, before SetUp runs, so the base fixture
    // must already have made it by then.
    orvane::logic::testing::LogicOpenMenu shown{*app, input, pid};
    NodePtr menuHolder;
    NodePtr main;
    NodePtr stripNode;
    std::vector<Child> children;
    std::deque<NodePtr> menus;
    int opened = 0;
    bool loads = true;
    QStringList journal;

    // Declared last and so destroyed first, while the guard, `once` and the journal it was given
    // still exist.
    orvane::logic::testing::LazyLogicDriver driver{
        pid, journal,
        [this] { return LogicServices{defaults, queue, clock, workspace, paths, prompter, input, once, &guard}; }};
};

const QString gainLoaded = QString::fromUtf8("info: Instrument utilitaire chargé : « Gain › Stéréo »");

// A slot is accepted when it lies more than the margin above the first effect. With the effect at
// 190, a slot at 187 passes, 189 is above but too close, and 191 is below. Both refusals first
// journal the slot as it was read, then the error, and throw the same slotsNotFound.
TEST_F(LogicUtilityInstrumentTest, TheInstrumentSlotMustLieAboveTheFirstAudioEffect) {
    const struct {
        const char* name;
        double instrumentY;
        bool accepted;
        QStringList journal;
    } cases[] = {
        {"3 pt above the first effect",
         187,
         true,
         {QString::fromUtf8("info: Slot Instrument relu avant le clic : y=187 [AXButton] vide — 1 effet audio "
                            "dessous (« Instrument »).")}},
        {"1 pt below the first effect",
         191,
         false,
         {QString::fromUtf8("info: Slot Instrument relu avant le clic : y=191 [AXButton] vide — 1 effet audio "
                            "dessous (« Instrument »)."),
          QString::fromUtf8("error: Le slot repéré (y=191) n'est pas au-dessus du premier effet « Channel EQ » "
                            "(y=190) : ce n'est pas l'Instrument.")}},
        {"1 pt above, within the 2 pt margin",
         189,
         false,
         {QString::fromUtf8("info: Slot Instrument relu avant le clic : y=189 [AXButton] vide — 1 effet audio "
                            "dessous (« Instrument »)."),
          QString::fromUtf8("error: Le slot repéré (y=189) n'est pas au-dessus du premier effet « Channel EQ » "
                            "(y=190) : ce n'est pas l'Instrument.")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case compares the whole journal, so lines of the case before must not remain.
        journal.clear();
        // A slot Logic draws collapsed, which the slot choice can take for the Instrument slot
        // among the effects.
        strip({}, c.instrumentY, {{"Channel EQ", 190}}, 1);
        const auto error = failure([&] { driver().spotInstrumentSlot(stripElement()); });
        EXPECT_EQ(error,
                  c.accepted ? std::nullopt : std::optional(InsertionError::slotsNotFound(InsertionSlot::instrument)));
        EXPECT_EQ(journal, c.journal) << journal.join("\n").toStdString();
    }

    // Empty means that the slot is there and holds nothing: a button gives true, a loaded plug-in
    // false. A strip without any slot gives false too, so a missing Instrument slot is not
    // mistaken for one to fill.
    strip({});
    EXPECT_TRUE(driver().isInstrumentSlotEmpty(stripElement()));
    strip("Sampler");
    EXPECT_FALSE(driver().isInstrumentSlotEmpty(stripElement()));
    children.clear();
    rebuild();
    EXPECT_FALSE(driver().isInstrumentSlotEmpty(stripElement()));
}

// The order of the paths is what is tested. Stereo looks for Gain under Utility, then the external
// instrument under Utility; mono looks for the external instrument at the top level, then under
// Utility, then Gain. The preferred language is French throughout, yet the German and Spanish
// names are found.
TEST_F(LogicUtilityInstrumentTest, StereoTriesGainUnderEveryLanguagesUtilityFirstAndMonoExternalInstrumentFirst) {
    const struct {
        const char* name;
        std::vector<M> menu;
        bool mono;
        std::optional<QString> path;
    } cases[] = {
        {"German Gain before the English External Instrument",
         {{"External Instrument", variants}, {"Dienstprogramm", {{"Externes Instrument"}, {"Gain"}}}},
         false,
         "Dienstprogramm › Gain"},
        {"Spanish Gain", {{"Instrumento externo"}, {"Utilidad", {{"Gain"}}}}, false, "Utilidad › Gain"},
        {"no Gain: External Instrument under Utility before the top level",
         {{"Instrument externe"}, {"Utilitaire", {{"Instrument externe"}}}},
         false,
         "Utilitaire › Instrument externe"},
        {"Mono: the top level first", frenchInstruments, true, "Instrument externe"},
        {"Mono: under Utility next",
         {{"Utilitaire", {{"Gain"}, {"Instrument externe"}}}},
         true,
         "Utilitaire › Instrument externe"},
        {"Mono: Gain last", {{"Utilitaire", {{"Gain"}}}}, true, "Utilitaire › Gain"},
        {"a Utility item without submenu is not pressed", {{"Utilitaire"}, {"Sampler"}}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        shown.pressed.clear();
        // The menu goes straight to findMenuPath() without a slot being pressed: the search reads
        // the tree, journals the path it found and presses nothing, which the last check of the
        // loop holds it to. Without a match the journal stays empty.
        const AXNode menu = ax(shown.add(menuHolder, c.menu));
        const auto item = driver().findMenuPath(menu, c.mono ? monoUtilityPaths() : stereoUtilityPaths());
        EXPECT_EQ(item.has_value(), c.path.has_value());
        EXPECT_EQ(journal, c.path ? QStringList{QStringLiteral("info: Chemin : ") + *c.path} : QStringList{});
        EXPECT_TRUE(shown.pressed.isEmpty()) << shown.pressed.join(", ").toStdString();
    }
}

// Follows one fill from end to end: the slot at 160 is 30 pt above « Channel EQ », well clear of
// the margin, the stereo path leads to Gain, and the press changes the slot that the driver waits
// for.
TEST_F(LogicUtilityInstrumentTest, AnEmptyInstrumentSlotIsFilledWithGainInStereoAndTheLoadAwaited) {
    strip({}, 160, {{"Channel EQ", 190}});
    opens(frenchInstruments);
    const AXNode result = driver().fillEmptyInstrumentSlot(stripElement(), ax(main), frame());
    EXPECT_EQ(result, stripElement());
    // One press in all: « Utilitaire » and « Gain » are walked through their submenus without
    // being pressed themselves.
    EXPECT_EQ(shown.pressed, QStringList{QString::fromUtf8("Stéréo")});
    EXPECT_EQ(children[1].words, "Gain");
    // The order shows the sequence of the fill: the slot is read again before it is pressed, the
    // path comes before the variant, and the load is reported last, once the slot shows the
    // plug-in.
    EXPECT_EQ(lines(),
              (QStringList{
                  QString::fromUtf8("info: Chargement d'un utilitaire stéréo dans le slot Instrument vide…"),
                  QString::fromUtf8("info: Slot Instrument relu avant le clic : y=160 [AXButton] vide — 1 effet audio "
                                    "dessous (« Instrument »)."),
                  "info: Actions AX du slot : AXPress", "info: Menu ouvert via AXPress.",
                  QString::fromUtf8("info: Chemin : Utilitaire › Gain"), "info: Variantes proposées : Mono, Stéréo",
                  QString::fromUtf8("info: Variante choisie : « Stéréo » (Stéréo par défaut)."), gainLoaded}))
        << journal.join("\n").toStdString();
    // One Escape belongs to a successful fill, even though the pressed variant has already closed
    // the menu here.
    EXPECT_EQ(escapes(), 1);
}

// An effects menu earns one more try, after the strip has been read again; a second one ends in
// slotsNotFound. An instrument menu that lacks the utility is refused at once with
// placeholderNotFound, since it was the right slot: one opening and no retry line.
TEST_F(LogicUtilityInstrumentTest, AnEffectsMenuIsReadAgainAndRetriedOnceAndAMissingUtilityRefused) {
    const QString retryLine = QString::fromUtf8(
        "warning: Le slot repéré a ouvert un menu d'effets : relecture de la tranche et nouvel essai.");
    const struct {
        const char* name;
        std::vector<std::vector<M>> menus;
        std::optional<InsertionError> error;
        int opened;
        bool retried;
    } cases[] = {
        {"the retry finds the Instrument menu", {effects, frenchInstruments}, std::nullopt, 2, true},
        {"effects twice: the second refusal passed on",
         {effects, effects},
         InsertionError::slotsNotFound(InsertionSlot::instrument),
         2,
         true},
        {"no utility in the menu",
         {{{"Aucun module"}, {"Sampler"}}},
         InsertionError(InsertionError::Case::placeholderNotFound),
         1,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        strip({});
        // The last menu of a case stays in the queue for later openings, so without this the next
        // case would start on the wrong menu.
        menus.clear();
        for (const auto& menu : c.menus)
            opens(menu);
        opened = 0;
        journal.clear();
        const auto error = failure([&] { driver().fillEmptyInstrumentSlot(stripElement(), ax(main), frame()); });
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(journal.contains(retryLine), c.retried);
        // A refused fill must leave the slot as it was, still the empty « Instrument » button.
        EXPECT_EQ(children[1].words, c.error ? "Instrument" : "Gain");
        EXPECT_FALSE(shown.open) << "a menu was left open";
    }
}

TEST_F(LogicUtilityInstrumentTest, AnUnconfirmedFillIsOnlyWarnedAbout) {
    strip({});
    opens(frenchInstruments);
    loads = false;
    const auto start = clock.now();
    EXPECT_EQ(driver().fillEmptyInstrumentSlot(stripElement(), ax(main), frame()), stripElement());
    EXPECT_GE(clock.now() - start, 1500ms);
    EXPECT_EQ(journal.last(),
              QString::fromUtf8("warning: Impossible de confirmer le chargement de l'utilitaire : on continue."));
}

// Covers the four outcomes of the call: nothing to do, replaced in stereo, replaced in mono, and
// sent without confirmation. The returned text tells them apart, and the last one is a result with
// a warning, not an exception.
TEST_F(LogicUtilityInstrumentTest, TheTestTrackIsGivenTheUtilityInMonoOrStereo) {
    const struct {
        const char* name;
        QString instrument;
        bool mono;
        // Set in the one case where a utility already in the slot has to give way. « Sampler » is
        // replaced with the flag off, as it is not a utility.
        bool replace;
        bool loads;
        QString result;
        // Empty when the slot must be left alone; the expected number of menu openings, 0 or 1, is
        // derived from it.
        QStringList pressed;
        std::optional<QString> warning;
    } cases[] = {
        {"already holds the utility",
         "Gain",
         false,
         false,
         true,
         QString::fromUtf8("utilitaire stéréo « Gain » déjà chargé"),
         {},
         std::nullopt},
        {"an instrument replaced in Stéréo",
         "Sampler",
         false,
         false,
         true,
         QString::fromUtf8("instrument « Sampler » remplacé par « Gain » (Stéréo)"),
         {QString::fromUtf8("Stéréo")},
         std::nullopt},
        {"the utility replaced in Mono by External Instrument",
         "Gain",
         true,
         true,
         true,
         QString::fromUtf8("instrument « Gain » remplacé par « Instrument externe » (Mono)"),
         {"Mono"},
         std::nullopt},
        {"the instrument still shown after 2 s",
         "Sampler",
         false,
         false,
         false,
         QString::fromUtf8("utilitaire Stéréo envoyé à Logic (non confirmé)"),
         {QString::fromUtf8("Stéréo")},
         QString::fromUtf8(
             "warning: Chargement de l'utilitaire Stéréo non confirmé (slot Instrument inchangé : « Sampler ») "
             ": on continue.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        strip(c.instrument);
        menus.clear();
        // Queued for the first case as well, where the check on `opened` then proves that the menu
        // was not asked for.
        opens(frenchInstruments);
        loads = c.loads;
        opened = 0;
        shown.pressed.clear();
        journal.clear();
        const auto start = clock.now();
        EXPECT_EQ(driver().loadStereoUtilityOnTestTrack(c.mono, c.replace), c.result);
        EXPECT_EQ(shown.pressed, c.pressed);
        EXPECT_EQ(opened, c.pressed.isEmpty() ? 0 : 1);
        // The slot must have been given at least 2 s to change before the driver gives up, and the
        // warning closes the journal.
        if (c.warning) {
            EXPECT_EQ(journal.last(), *c.warning) << journal.join("\n").toStdString();
            EXPECT_GE(clock.now() - start, 2s);
        }
    }

    // A Track Stack's main strip shows no MIDI FX slot.
    strip("Drum Machine Designer");
    // Removes the MIDI FX slot at index 0 and leaves the Instrument and audio slots. The call is
    // then refused as a stack, and the error carries the name of the plug-in in the Instrument
    // slot.
    children.erase(children.begin());
    rebuild();
    EXPECT_EQ(failure([&] { driver().loadStereoUtilityOnTestTrack(false, false); }),
              InsertionError::trackIsStack("Drum Machine Designer"));
}

} // namespace
