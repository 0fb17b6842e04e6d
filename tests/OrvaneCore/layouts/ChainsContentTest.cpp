/*
 * Checks the logic behind a list of plugin chains and the editor of one chain: selection, search,
 * menus, texts, renaming and plugin candidates. The content functions read a real PluginChainStore
 * on a temporary folder and act on it, while prompts, clock, main queue and preferences are fakes.
 * The selection lives in the preferences as text and is resolved against the store when asked for.
 * Name prompts come up through the queue, so a test triggers the action first and then calls
 * answerName. The editor holds its own copy of a chain and needs refresh after the store changes
 * by another route.
 */
#include "OrvaneCore/layouts/ChainsContent.h"
#include "OrvaneCore/layouts/ChainEditorContent.h"
#include "OrvaneCore/layouts/ChainItemRowContent.h"

#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "platform/fakes/VirtualClock.h"
#include "platform/text/UUIDText.h"
#include "tests/support/core/FakeDAWDriver.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::testing;
using platform::MenuItem;

namespace {

// The name also serves as id and component key, so two effects with the same name share a key
// unless the test changes it.
AudioPlugin effect(const QString& name, const QString& maker = "Acme", PluginType type = PluginType::effect) {
    return AudioPlugin{.id = name, .name = name, .manufacturer = maker, .detectedType = type, .keyOverride = name};
}

class ChainsContentTest : public ::testing::Test {
protected:
    // create returns an optional that is dereferenced unchecked, so the name given here must be
    // one the store accepts.
    PluginChain make(const QString& name, const QList<AudioPlugin>& plugins = {}) {
        return *store.create(name, plugins);
    }
    // Returns a reference into menu, which must therefore outlive the result. A title that isn't
    // found fails the test without stopping it, and the static item keeps the returned reference
    // valid.
    const MenuItem& item(const QList<MenuItem>& menu, const QString& title) {
        for (const MenuItem& entry : menu)
            if (entry.title == title)
                return entry;
        ADD_FAILURE() << title.toStdString();
        static const MenuItem none;
        return none;
    }
    // Answers the next name prompt with `text` ("Créer"), or cancels it.
    void answerName(const std::optional<QString>& text) {
        // Button 0 confirms and 1 cancels. The answer has to be scripted before the queue runs,
        // because running it is what brings up the prompt that consumes it.
        prompter.alertAnswers.push_back({text ? 0 : 1, false, text.value_or(QString())});
        queue.runPending();
    }

    std::shared_ptr<FakeDAWDriver> driver = std::make_shared<FakeDAWDriver>();
    // Makes driver the current one while the fixture lives; ChainEditorContent::candidates takes
    // no driver argument and finds it this way.
    Orvane::ConfigurationScope configuration{QStringLiteral("LogicOrvane"), driver};
    platform::VirtualClock clock;
    platform::ManualMainQueue queue{clock};
    platform::ScriptedPrompter prompter;
    platform::FakeUserDefaults defaults;
    // Stands in for the list's selection callback and writes straight to the preferences, so the
    // tests can read the result back through selectedChain.
    ChainsContent::Select select = [this](const QUuid& id) { ChainsContent::storeSelection(defaults, id); };
    QTemporaryDir folder;
    // Declared last because it is built from folder, clock, prompter and queue; it is also
    // destroyed first, while they still exist.
    PluginChainStore store{folder.path(), clock, {}, prompter, queue};
};

TEST_F(ChainsContentTest, TheSelectionFallsBackToTheFirstChainAndLeavesTheStoredTextAlone) {
    EXPECT_FALSE(ChainsContent::selectedChain(store, defaults));
    const PluginChain a = make("A"), b = make("B"), c = make("C");
    // Three texts that lead to no chain: empty, not a UUID, and a well-formed UUID that no chain
    // has. Reading falls back to A without rewriting the stored text.
    for (const QString& stored : {QString(), QString("pas un uuid"), platform::UUIDText::write(QUuid::createUuid())}) {
        defaults.set(ChainsContent::selectedChainKey, stored);
        EXPECT_EQ(ChainsContent::selectedChain(store, defaults)->id, a.id) << stored.toStdString();
        EXPECT_EQ(defaults.string(ChainsContent::selectedChainKey), stored);
    }
    ChainsContent::storeSelection(defaults, c.id);
    EXPECT_EQ(defaults.string(ChainsContent::selectedChainKey), platform::UUIDText::write(c.id));
    EXPECT_EQ(ChainsContent::selectedChain(store, defaults)->id, c.id);

    // Deleting the selected chain shows the first one left, then nothing.
    store.deleteChain(c.id);
    // The preferences still hold the id of C, which no longer resolves, so the same fallback
    // applies.
    EXPECT_EQ(ChainsContent::selectedChain(store, defaults)->id, a.id);
    store.deleteChain(a.id);
    store.deleteChain(b.id);
    EXPECT_FALSE(ChainsContent::selectedChain(store, defaults));
    // Clearing the selection stores an empty text.
    ChainsContent::storeSelection(defaults, std::nullopt);
    EXPECT_EQ(defaults.string(ChainsContent::selectedChainKey), "");
}

TEST_F(ChainsContentTest, TheFilterLooksInNamesAndItemNames) {
    const PluginChain mastering = make("Mastering", {effect("Compressor")});
    const PluginChain voix = make("Voix", {effect("Délai")});
    const PluginChain bus = make("Bus");
    const auto names = [&](const QString& search) {
        QStringList shown;
        for (const PluginChain& chain : ChainsContent::filtered(store.chains(), search))
            shown << chain.name;
        return shown;
    };
    // "comp" isn't in the name Mastering; the chain is found through its item Compressor.
    EXPECT_EQ(names("comp"), QStringList({"Mastering"}));
    // The search is trimmed and ignores case and accents, so "  DELAI\t" finds Délai.
    EXPECT_EQ(names("  DELAI\t"), QStringList({"Voix"}));
    // A search of blanks counts as no search and keeps the chains in store order.
    EXPECT_EQ(names("   "), QStringList({"Mastering", "Voix", "Bus"}));
    EXPECT_EQ(names("us"), QStringList({"Bus"}));
    EXPECT_EQ(names("rien"), QStringList());
}

TEST_F(ChainsContentTest, TheRowMenuInsertsRenamesDuplicatesAndDeletes) {
    const PluginChain empty = make("Vide");
    int inserts = 0;
    QList<MenuItem> menu = ChainsContent::rowMenu(
        empty, store, "Logic Pro", [&] { ++inserts; }, select);
    QStringList titles;
    for (const MenuItem& entry : menu)
        titles << (entry.kind == MenuItem::Kind::separator ? "—" : entry.title);
    EXPECT_EQ(titles,
              QStringList({"Insérer dans Logic Pro", "—", "Renommer…", "Dupliquer", "—", "Supprimer la chaîne"}));
    // A chain without items has nothing to insert, so the entry is shown but disabled.
    EXPECT_FALSE(menu[0].enabled);
    EXPECT_TRUE(menu[5].destructive);

    store.add({effect("Comp")}, empty.id);
    // The enabled state was worked out from the chain passed in, so the menu is rebuilt from the
    // store's current chain after the item is added.
    menu = ChainsContent::rowMenu(
        *store.chain(empty.id), store, "Logic Pro", [&] { ++inserts; }, select);
    EXPECT_TRUE(menu[0].enabled);
    menu[0].action();
    EXPECT_EQ(inserts, 1);

    // Duplicate selects the copy, right after its source.
    item(menu, "Dupliquer").action();
    ASSERT_EQ(store.chains().size(), 2);
    EXPECT_EQ(store.chains()[1].name, "Vide (copie)");
    EXPECT_EQ(ChainsContent::selectedChain(store, defaults)->id, store.chains()[1].id);

    // The menu stays tied to the chain it was built for: the copy is selected by now, yet renaming
    // and deleting still act on the source at index 0.
    item(menu, "Renommer…").action();
    answerName(QString("Basse"));
    EXPECT_EQ(store.chains()[0].name, "Basse");

    item(menu, "Supprimer la chaîne").action();
    EXPECT_EQ(store.chains().size(), 1);
    // The one alert recorded is the rename prompt.
    EXPECT_TRUE(prompter.alerts.size() == 1); // no confirmation from the list
}

TEST_F(ChainsContentTest, ANewChainIsSelectedOnlyWhenNamed) {
    const PluginChain a = make("A");
    ChainsContent::storeSelection(defaults, a.id);
    ChainsContent::newChain(store, select);
    answerName(QString("  Voix "));
    ASSERT_EQ(store.chains().size(), 2);
    EXPECT_EQ(store.chains()[1].name, "Voix");
    EXPECT_TRUE(store.chains()[1].items.isEmpty());
    EXPECT_EQ(ChainsContent::selectedChain(store, defaults)->id, store.chains()[1].id);

    // Confirming a blank name and cancelling end the same way: no chain is added and the selection
    // stays on Voix.
    for (const std::optional<QString>& answer : {std::optional<QString>("   "), std::optional<QString>()}) {
        ChainsContent::newChain(store, select);
        answerName(answer);
        EXPECT_EQ(store.chains().size(), 2);
        EXPECT_EQ(ChainsContent::selectedChain(store, defaults)->name, "Voix");
    }
}

TEST_F(ChainsContentTest, TextsOfTheRowsAndTheEmptyScreen) {
    PluginChain chain;
    EXPECT_EQ(ChainsContent::effectCountText(chain), "Vide");
    chain.items.resize(1);
    EXPECT_EQ(ChainsContent::effectCountText(chain), "1 effet");
    chain.items.resize(12);
    EXPECT_EQ(ChainsContent::effectCountText(chain), "12 effets");
    // The French preposition is shortened before a vowel: "d'Ableton Live" but "de Logic Pro".
    for (const auto& [daw, ending] : {std::pair{"Ableton Live", "d'Ableton Live."}, {"Logic Pro", "de Logic Pro."}})
        EXPECT_TRUE(ChainsContent::emptyDescription(daw).endsWith(QString("sélectionnée ") + ending)) << daw;
}

TEST_F(ChainsContentTest, ItemRowsShowThePluginOrTheStoredItem) {
    const PluginChainItem item{.id = QUuid::createUuid(), .componentKey = "k", .name = "Old", .manufacturer = "Was"};
    struct Case {
        int index, count;
        bool up, down;
    };
    // Moving up needs index > 0 and moving down needs index < count - 1, so a single item, 0 of 1,
    // can do neither. The displayed position starts at 1.
    for (const Case& c : {Case{0, 1, false, false}, {0, 3, false, true}, {2, 3, true, false}, {1, 3, true, true}}) {
        const ChainItemRowContent row{c.index, c.count, item, std::nullopt};
        EXPECT_EQ(row.canMoveUp(), c.up) << c.index << "/" << c.count;
        EXPECT_EQ(row.canMoveDown(), c.down) << c.index << "/" << c.count;
        EXPECT_EQ(row.positionText(), QString::number(c.index + 1));
    }
    // Without a matching plugin the row falls back to the name and maker saved in the chain item
    // and reports itself missing.
    const ChainItemRowContent missing{0, 1, item, std::nullopt};
    EXPECT_EQ(missing.name(), "Old");
    EXPECT_EQ(missing.manufacturer(), "Was");
    EXPECT_TRUE(missing.isMissing());
    EXPECT_EQ(missing.type().symbolName(), "slider.horizontal.3");

    // A plugin that is found takes precedence over the saved texts, so "New" replaces "Old".
    const ChainItemRowContent known{0, 1, item, effect("New", "Now", PluginType::musicEffect)};
    EXPECT_EQ(known.name(), "New");
    EXPECT_EQ(known.manufacturer(), "Now");
    EXPECT_FALSE(known.isMissing());
    EXPECT_EQ(known.type(), PluginType::musicEffect);
}

TEST_F(ChainsContentTest, TheNameDraftRenamesAtEachKeystrokeAndKeepsWhatWasTyped) {
    ChainEditorContent editor(make("Voix"));
    EXPECT_EQ(editor.fieldText(), "Voix");
    editor.editName("Voi", store);
    EXPECT_EQ(store.chains()[0].name, "Voi");
    // An empty name isn't passed on: the field shows what was typed while the store keeps the last
    // usable name, "Voi".
    editor.editName("", store);
    EXPECT_EQ(editor.fieldText(), "");
    EXPECT_EQ(store.chains()[0].name, "Voi");
    // Ending the edit drops the draft, and the field shows the chain's real name again.
    editor.endNameEditing();
    EXPECT_EQ(editor.fieldText(), "Voi");

    // The store receives the trimmed name while the field keeps the leading blanks, so the text
    // doesn't jump under the user's cursor.
    editor.editName("  Voix", store);
    EXPECT_EQ(store.chains()[0].name, "Voix");
    EXPECT_EQ(editor.fieldText(), "  Voix");
    editor.endNameEditing();
    EXPECT_EQ(editor.fieldText(), "Voix");

    // A chain that went keeps the editor's copy.
    store.deleteChain(editor.chain().id);
    editor.refresh(store);
    EXPECT_EQ(editor.fieldText(), "Voix");
}

TEST_F(ChainsContentTest, CandidatesAreAcceptedVisibleEffectsHoldingEveryWord) {
    // The driver turns down music effects only. Synth and MIDI Thing pass this test, so their
    // absence below comes from the type check in candidates itself.
    driver->answers.acceptsInEffectChain = [](const AudioPlugin& plugin) {
        return plugin.effectiveType() != PluginType::musicEffect;
    };
    const QList<AudioPlugin> visible = {
        effect("Pro EQ Comp", "Acme"),
        effect("EQ", "Comp Audio"),
        effect("EQ", "Acme"),
        effect("Synth", "Acme", PluginType::instrument),
        effect("Arp", "Acme", PluginType::musicEffect),
        effect("MIDI Thing", "Acme", PluginType::midiProcessor),
        effect("Éq Comp", "Bêta"),
    };
    const auto names = [&](const QString& query) {
        QStringList kept;
        for (const AudioPlugin& plugin : ChainEditorContent::candidates(visible, query))
            kept << plugin.name + "|" + plugin.manufacturer;
        return kept;
    };
    EXPECT_EQ(names(""), QStringList({"Pro EQ Comp|Acme", "EQ|Comp Audio", "EQ|Acme", "Éq Comp|Bêta"}));
    // The query is split on blanks and each word may match the name or the maker: "EQ" by "Comp
    // Audio" has one word in each. "EQ" by "Acme" lacks "comp" and drops out.
    EXPECT_EQ(names(" eq  comp "), QStringList({"Pro EQ Comp|Acme", "EQ|Comp Audio", "Éq Comp|Bêta"}));
    EXPECT_EQ(names("beta"), QStringList({"Éq Comp|Bêta"}));

    QList<AudioPlugin> many;
    for (int i = 0; i < 1000; ++i)
        many << effect(QString("Fx %1").arg(i));
    // The offer stops at the first 300 matches in list order: Fx 0 to Fx 299 out of 1000.
    const QList<AudioPlugin> offered = ChainEditorContent::candidates(many, "");
    ASSERT_EQ(offered.size(), 300);
    EXPECT_EQ(offered.first().name, "Fx 0");
    EXPECT_EQ(offered.last().name, "Fx 299");
}

TEST_F(ChainsContentTest, TheIconMenuSetsSymbolsAndColoursAndTheEditorInsertsOnlyWhatItCan) {
    ChainEditorContent editor(make("Voix"));
    const QList<MenuItem> menu = editor.iconMenu(store);
    ASSERT_EQ(menu.size(), 2);
    EXPECT_EQ(menu[0].title, "Icône");
    EXPECT_EQ(menu[0].children.size(), 14);
    EXPECT_EQ(menu[1].title, "Couleur");
    QStringList colours;
    for (const MenuItem& entry : menu[1].children)
        colours << entry.title;
    EXPECT_EQ(colours,
              QStringList({"Violet", "Bleu", "Turquoise", "Vert", "Jaune", "Orange", "Rouge", "Rose", "Gris"}));

    menu[0].children[12].action();
    EXPECT_EQ(store.chains()[0].symbol, "flame.fill");
    // The first icon entry removes the chosen symbol, leaving nullopt rather than a default name.
    menu[0].children[0].action();
    EXPECT_EQ(store.chains()[0].symbol, std::nullopt);
    // Index 6 is "Rouge" in the title list above, hence the red tint expected after the refresh.
    menu[1].children[6].action();
    editor.refresh(store);
    EXPECT_EQ(editor.tint(), ChainColor(ChainColor::red).color());

    // The chain is still empty, which alone rules out inserting. Once it has an item, the argument
    // decides: true blocks the insertion.
    EXPECT_FALSE(editor.canInsert(false));
    store.add({effect("Comp")}, editor.chain().id);
    editor.refresh(store);
    EXPECT_TRUE(editor.canInsert(false));
    EXPECT_FALSE(editor.canInsert(true));
}

TEST_F(ChainsContentTest, DeletingAsksFirst) {
    ChainEditorContent editor(make("Voix"));
    // Button numbers follow the order of the alert's buttons: 1 is "Annuler", 0 is "Supprimer".
    // Unlike the name prompts, this one is answered within the call, so the queue isn't run.
    prompter.answerButton(1);
    editor.confirmDelete(store, prompter);
    EXPECT_EQ(store.chains().size(), 1);
    ASSERT_EQ(prompter.alerts.size(), 1);
    EXPECT_EQ(prompter.alerts[0].title, "Supprimer la chaîne « Voix » ?");
    EXPECT_EQ(prompter.alerts[0].text, "Les plugins eux-mêmes ne sont pas affectés.");
    EXPECT_EQ(prompter.alerts[0].buttons, QStringList({"Supprimer", "Annuler"}));
    prompter.answerButton(0);
    editor.confirmDelete(store, prompter);
    EXPECT_TRUE(store.chains().isEmpty());
}

TEST(ChainEditorPluginsTest, TheFirstPluginOfAKeyWins) {
    AudioPlugin first = effect("A");
    AudioPlugin second = effect("B");
    // Gives both plugins the key "A", so the second one collides and must not replace the first.
    second.keyOverride = "A";
    const QHash<QString, AudioPlugin> byKey = ChainEditorContent::pluginsByKey({first, second});
    EXPECT_EQ(byKey.size(), 1);
    EXPECT_EQ(byKey.value(first.componentKey()).name, "A");
}

} // namespace
