#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/RefusedFolder.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/support/core/FakeDAWDriver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;
using orvane::platform::AlertResponse;

namespace {

// This id and the next contain letters among their hex digits, so the case in which the file
// spells them can be checked.
const QUuid voix = QUuid::fromString(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
const QUuid bus = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000b5}"));
// An id that no test gives to a chain or an item, used for lookups that must fail.
const QUuid missing = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000ff}"));

// The override makes componentKey() return the short key given here, and the driver's answers and
// the expected lists go by that key.
AudioPlugin plugin(const QString& key, PluginType type = PluginType::effect) {
    return AudioPlugin{
        .id = key, .name = "Plug " + key, .manufacturer = "Acme", .detectedType = type, .keyOverride = key};
}

// Each call draws a new id, so two items with one key still differ. A test that needs an id reads
// it back from the store.
PluginChain::Item item(const QString& key) {
    return {.id = QUuid::createUuid(), .componentKey = key, .name = "Plug " + key, .manufacturer = "Acme"};
}

// Keeps order and repeats, so one comparison checks both which items are there and where they
// stand.
QStringList keysOf(const PluginChain& chain) {
    QStringList keys;
    for (const PluginChain::Item& each : chain.items)
        keys << each.componentKey;
    return keys;
}

QStringList namesOf(const QList<PluginChain>& chains) {
    QStringList names;
    for (const PluginChain& chain : chains)
        names << chain.name;
    return names;
}

class PluginChainStoreTest : public ::testing::Test {
protected:
    // configuration holds the same driver object, so answers replaced here or later in a test take
    // effect at the next call of PluginChainStore::accepts().
    PluginChainStoreTest() {
        // Refuses one plug-in, as a DAW that cannot take it in an effect chain.
        driver->answers.acceptsInEffectChain = [](const AudioPlugin& plugin) { return plugin.componentKey() != "no"; };
    }

    // Made on first use, so that a test can lay a file down first.
    PluginChainStore& store() {
        if (!made) {
            // The signal is connected once the store exists, so nothing that happens while it
            // loads is counted.
            made = std::make_unique<PluginChainStore>(folder(), clock, journal, prompter, queue);
            QObject::connect(made.get(), &PluginChainStore::chainsChanged, [this] { ++notifications; });
        }
        return *made;
    }
    // The chains as the next launch reads them.
    QList<PluginChain> reread() { return PluginChainStore(folder(), clock, {}, prompter, queue).chains(); }

    // The last part equals the name given to configuration below, which is how the shared store
    // ends up in the same folder.
    QString folder() const { return dir.filePath("Support/LogicOrvane"); }
    QString file() const { return folder() + "/PluginChains.json"; }
    // A file that cannot be opened gives empty bytes, the same as an empty file.
    QByteArray fileBytes() const {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // ASSERT_TRUE leaves only this helper and not the test that called it. The file is closed on
    // return, so the bytes are on disk before a store reads them.
    void writeFile(const QByteArray& bytes) {
        QDir().mkpath(folder());
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Forgets the file, so that a test sees whether the next operation writes it.
    void dropFile() { QFile::remove(file()); }
    bool written() const { return QFile::exists(file()); }

    // Voix (two effects), Bus (one), as stored data.
    void twoChains() {
        // setChains() changes the chains in memory without saving them. The first operation that
        // saves writes both of these along with its own change.
        store().setChains({{.id = voix, .name = "Voix", .items = {item("e1"), item("e2")}},
                           {.id = bus, .name = "Bus", .items = {item("e3")}}});
        notifications = 0;
    }

    QTemporaryDir dir;
    platform::VirtualClock clock;
    // Takes the clock by its constructor, so it must stay below it.
    platform::ManualMainQueue queue{clock};
    platform::ScriptedPrompter prompter;
    QList<std::pair<LogLevel, QString>> journalLines;
    UnreadableStoredValue::Journal journal = [this](LogLevel level, const QString& message) {
        journalLines.append({level, message});
    };
    std::shared_ptr<orvane::testing::FakeDAWDriver> driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    Orvane::ConfigurationScope configuration{"LogicOrvane", driver};
    // Declared after the clock, queue, prompter, journal and configuration, and so destroyed
    // before them.
    std::unique_ptr<PluginChainStore> made;
    int notifications = 0;
};

TEST_F(PluginChainStoreTest, TheSharedStoreKeepsItsFileInTheEditionsSupportFolder) {
    platform::AppPaths paths;
    paths.applicationSupport = dir.filePath("Support");
    // Has to be in place before makeShared(), which takes no arguments and finds its folder
    // through the shared paths.
    platform::SharedInstance<platform::AppPaths>::Scope pathsScope(paths);
    const std::unique_ptr<PluginChainStore> shared = PluginChainStore::makeShared();
    EXPECT_EQ(shared->fileURL(), file());
    // Creating the store makes the folder but writes no file until something is saved.
    EXPECT_TRUE(QFileInfo(folder()).isDir());
    EXPECT_FALSE(written());
}

TEST_F(PluginChainStoreTest, AcceptsEffectsTheDriverTakes) {
    // Two conditions must hold: the type is an effect or a music effect, and the driver takes the
    // plug-in. "no" is an effect that fails on the driver alone, while "synth" and "midi" fail
    // although this driver would take them.
    const struct {
        AudioPlugin plugin;
        bool accepted;
    } cases[] = {
        {plugin("fx"), true},
        {plugin("music", PluginType::musicEffect), true},
        {plugin("no"), false},
        {plugin("synth", PluginType::instrument), false},
        {plugin("midi", PluginType::midiProcessor), false},
        {[] {
             // Detected as an instrument but corrected to an effect: the override decides, so it
             // is accepted.
             AudioPlugin corrected = plugin("corrected", PluginType::instrument);
             corrected.typeOverride = PluginType::effect;
             return corrected;
         }(),
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PluginChainStore::accepts(c.plugin), c.accepted) << c.plugin.componentKey().toStdString();

    // Like Logic Pro, which takes no music effect into an effect chain.
    driver->answers.acceptsInEffectChain = [](const AudioPlugin& plugin) {
        return plugin.effectiveType() != PluginType::musicEffect;
    };
    // The same plug-in was accepted above. Only the driver's answer has changed, so the store adds
    // no rule of its own against music effects.
    EXPECT_FALSE(PluginChainStore::accepts(plugin("music", PluginType::musicEffect)));
}

TEST_F(PluginChainStoreTest, CreatingTrimsTheNameAndKeepsOnlyAcceptedPlugins) {
    // With a source manufacturer set, the stored item carries "Acme Audio Ltd" instead of "Acme".
    AudioPlugin unified = plugin("e2");
    unified.sourceManufacturer = "Acme Audio Ltd";
    const std::optional<PluginChain> made = store().create(
        "  Voix lead \n", {plugin("synth", PluginType::instrument), plugin("e1"), unified, plugin("e1")});
    ASSERT_TRUE(made);
    // Spaces and line breaks go at both ends; the space inside the name stays.
    EXPECT_EQ(made->name, "Voix lead");
    EXPECT_EQ(made->symbol, std::nullopt);
    EXPECT_EQ(made->color, std::nullopt);
    // The instrument is left out and the others keep their order. A plug-in may stand in a chain
    // twice, so e1 appears at both ends, and the two items are told apart by their ids.
    EXPECT_EQ(keysOf(*made), QStringList({"e1", "e2", "e1"}));
    EXPECT_EQ(made->items[1].name, "Plug e2");
    EXPECT_EQ(made->items[1].manufacturer, "Acme Audio Ltd");
    EXPECT_NE(made->items[0].id, made->items[2].id);
    EXPECT_EQ(reread(), QList<PluginChain>{*made});

    // Refusing every plug-in does not refuse the chain: it is created empty. Only the name can
    // prevent creation, as the blank one below does.
    const std::optional<PluginChain> refused = store().create("Refusés", {plugin("no")});
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->items.isEmpty());
    EXPECT_EQ(store().chains().last(), *refused);
    EXPECT_EQ(notifications, 2);

    dropFile();
    // Trimmed, this name is empty, so no chain is made, and the file dropped just before is not
    // written again.
    EXPECT_FALSE(store().create(" \n ", {plugin("e1")}));
    EXPECT_EQ(store().chains().size(), 2);
    EXPECT_FALSE(written());
}

TEST_F(PluginChainStoreTest, EveryChangeThatFindsItsChainWritesTheFile) {
    twoChains();
    // Taken before the cases run, because one of them removes this item.
    const QUuid first = store().chains()[0].items[0].id;
    // The cases share one store and run in this order, each starting from what the last one left:
    // "symbol again" needs the symbol set before it, and "colour cleared" needs the teal. Saving
    // and notifying are separate: setting a value that is already there still saves but sends no
    // signal. A blank name or a list without one accepted plug-in does neither, and deleting an
    // unknown chain saves all the same.
    const struct {
        const char* what;
        std::function<void()> change;
        bool writes;
        bool changes;
    } cases[] = {
        {"rename unchanged", [&] { store().rename(voix, "Voix"); }, true, false},
        {"rename", [&] { store().rename(voix, " Chant "); }, true, true},
        {"rename blank", [&] { store().rename(voix, "  "); }, false, false},
        {"rename unknown", [&] { store().rename(missing, "X"); }, false, false},
        {"symbol", [&] { store().setSymbol(QString("mic.fill"), voix); }, true, true},
        {"symbol again", [&] { store().setSymbol(QString("mic.fill"), voix); }, true, false},
        {"colour", [&] { store().setColor(ChainColor::teal, voix); }, true, true},
        {"colour cleared", [&] { store().setColor(std::nullopt, voix); }, true, true},
        {"colour unknown", [&] { store().setColor(ChainColor::red, missing); }, false, false},
        {"add refused only", [&] { store().add({plugin("no")}, voix); }, false, false},
        {"add unknown", [&] { store().add({plugin("e9")}, missing); }, false, false},
        {"add",
         [&] {
             // Only e4 gets in. One accepted plug-in is enough for the call to save and notify.
             store().add({plugin("no"), plugin("e4")}, bus);
         },
         true, true},
        {"remove no item", [&] { store().removeItem(missing, voix); }, true, false},
        {"remove", [&] { store().removeItem(first, voix); }, true, true},
        {"move first up", [&] { store().moveItem(store().chains()[1].items[0].id, bus, -1); }, true, false},
        {"move unknown item", [&] { store().moveItem(missing, bus, 1); }, true, false},
        {"move in unknown chain", [&] { store().moveItem(first, missing, 1); }, false, false},
        {"delete unknown", [&] { store().deleteChain(missing); }, true, false},
    };
    for (const auto& c : cases) {
        // With the file gone, finding one afterwards proves that this case wrote it.
        dropFile();
        notifications = 0;
        c.change();
        EXPECT_EQ(written(), c.writes) << c.what;
        EXPECT_EQ(notifications, c.changes ? 1 : 0) << c.what;
        if (c.writes) {
            // The file holds the whole list and not only the chain that was touched, so it must
            // equal the chains in memory.
            EXPECT_EQ(reread(), store().chains()) << c.what;
        }
    }
    // The sum of all cases: the blank rename did not replace "Chant", the red meant for an unknown
    // chain landed nowhere, and e1 is gone.
    const PluginChain chant = *store().chain(voix);
    EXPECT_EQ(chant.name, "Chant");
    EXPECT_EQ(chant.symbol, "mic.fill");
    EXPECT_EQ(chant.color, std::nullopt);
    EXPECT_EQ(keysOf(chant), QStringList{"e2"});
    EXPECT_EQ(keysOf(*store().chain(bus)), QStringList({"e3", "e4"}));
}

TEST_F(PluginChainStoreTest, DuplicatesGoRightAfterTheirSourceWithNewIds) {
    twoChains();
    store().setColor(ChainColor::green, voix);
    const std::optional<PluginChain> copy = store().duplicate(voix);
    ASSERT_TRUE(copy);
    EXPECT_EQ(namesOf(store().chains()), QStringList({"Voix", "Voix (copie)", "Bus"}));
    EXPECT_NE(copy->id, voix);
    EXPECT_EQ(copy->color, ChainColor::green);
    EXPECT_EQ(keysOf(*copy), keysOf(*store().chain(voix)));
    // The items compare unequal although their keys match, because the copy's items get ids of
    // their own. Without that, an id could not tell an item from its copy.
    EXPECT_NE(copy->items[0], store().chain(voix)->items[0]);

    // Copying the copy adds the suffix once more and places the result right behind the chain it
    // came from, before "Bus" and not at the end.
    store().duplicate(copy->id);
    EXPECT_EQ(namesOf(store().chains()), QStringList({"Voix", "Voix (copie)", "Voix (copie) (copie)", "Bus"}));
    EXPECT_EQ(namesOf(reread()), namesOf(store().chains()));
    dropFile();
    EXPECT_FALSE(store().duplicate(missing));
    EXPECT_FALSE(written());
}

TEST_F(PluginChainStoreTest, MovingOneItemExchangesItWithTheOneThatFarAway) {
    store().setChains({{.id = voix, .name = "Voix", .items = {item("a"), item("b"), item("c"), item("d")}}});
    // Kept from before the moves, so items[0] still means "a" and items[3] still means "d" after
    // their positions change.
    const QList<PluginChain::Item> items = store().chain(voix)->items;
    // An exchange and not a shift: "a" at 0 and "c" at 2 swap while "b" stays, giving c, b, a, d.
    // Taking "a" out and inserting it again would give b, c, a, d.
    store().moveItem(items[0].id, voix, +2);
    EXPECT_EQ(keysOf(*store().chain(voix)), QStringList({"c", "b", "a", "d"}));
    // "d" is at index 3, so +1 leads to 4 and the next call's -4 to -1. Both lie outside the chain
    // and leave the order alone.
    store().moveItem(items[3].id, voix, +1);
    store().moveItem(items[3].id, voix, -4);
    EXPECT_EQ(keysOf(*store().chain(voix)), QStringList({"c", "b", "a", "d"}));
    EXPECT_EQ(keysOf(reread()[0]), QStringList({"c", "b", "a", "d"}));
}

TEST_F(PluginChainStoreTest, MovingSeveralItemsActsAsAListDragAndIgnoresStalePositions) {
    // The destination is a gap in the list as it was before the move, from 0 to 4 for four items.
    // For {0, 2} to 2, taking out a and c leaves b, d; one of the moved items stood before the
    // gap, so they go in at 2 - 1 = 1, giving b, a, c, d. Positions that do not exist are left
    // out: {1, 7, -1} moves only b. A destination of 5 or -1 moves nothing.
    const struct {
        const char* what;
        QSet<int> sources;
        int destination;
        QStringList keys;
    } cases[] = {
        {"two to the middle", {0, 2}, 2, {"b", "a", "c", "d"}}, {"to the end", {1}, 4, {"a", "c", "d", "b"}},
        {"to the start", {2, 3}, 0, {"c", "d", "a", "b"}},      {"onto itself", {1}, 1, {"a", "b", "c", "d"}},
        {"a stale drag", {1, 7, -1}, 0, {"b", "a", "c", "d"}},  {"only stale positions", {9}, 0, {"a", "b", "c", "d"}},
        {"past the end", {0}, 5, {"a", "b", "c", "d"}},         {"before the start", {0}, -1, {"a", "b", "c", "d"}},
    };
    for (const auto& c : cases) {
        // Each case starts again from a, b, c, d, so unlike the table of changes above these do
        // not build on each other.
        store().setChains({{.id = voix, .name = "Voix", .items = {item("a"), item("b"), item("c"), item("d")}}});
        dropFile();
        store().moveItems(voix, c.sources, c.destination);
        EXPECT_EQ(keysOf(*store().chain(voix)), c.keys) << c.what;
        // Even a move that changes nothing saves, provided the chain exists.
        EXPECT_TRUE(written()) << c.what;
    }
    dropFile();
    store().moveItems(missing, {0}, 1);
    EXPECT_FALSE(written());
}

TEST_F(PluginChainStoreTest, ChainsSharingAnIdAreFoundFirstAndDeletedTogether) {
    // Nothing stops two chains from having one id. Looking up stops at the first, whereas deleting
    // removes both and keeps only "Bus".
    store().setChains({{.id = voix, .name = "Voix"}, {.id = bus, .name = "Bus"}, {.id = voix, .name = "Voix 2"}});
    EXPECT_EQ(store().chain(voix)->name, "Voix");
    store().deleteChain(voix);
    EXPECT_EQ(namesOf(store().chains()), QStringList{"Bus"});
    EXPECT_EQ(namesOf(reread()), QStringList{"Bus"});
}

TEST_F(PluginChainStoreTest, WritesSortedKeysUpperCaseIdsAndOnlyThePresentOptionals) {
    store().setChains(
        {{.id = voix, .name = "Voix", .items = {{.id = bus, .componentKey = "k", .name = "N", .manufacturer = "M"}}},
         {.id = bus, .name = "Bus", .symbol = "bolt.fill", .color = ChainColor::pink}});
    // setChains() does not save, so the file has to be requested here.
    store().save();
    const QByteArray bytes = fileBytes();
    // The fragment fixes the layout byte for byte: four spaces for each level, keys in
    // alphabetical order, ids in upper case without braces. The chain opens with "id" because an
    // absent colour writes no key before it.
    EXPECT_TRUE(bytes.contains("\n    {\n        \"id\": \"0F8FAD5B-D9CB-469F-A165-70867728950E\",\n"
                               "        \"items\": [\n            {\n                \"componentKey\": \"k\",\n"
                               "                \"id\": \"00000000-0000-0000-0000-0000000000B5\",\n"
                               "                \"manufacturer\": \"M\",\n                \"name\": \"N\"\n"))
        << bytes.toStdString();
    const QJsonArray array = QJsonDocument::fromJson(bytes).array();
    // QJsonObject returns its keys sorted whatever the file says, so these two lines prove which
    // keys exist, while the order rests on the fragment above.
    EXPECT_EQ(array[0].toObject().keys(), QStringList({"id", "items", "name"}));
    EXPECT_EQ(array[1].toObject().keys(), QStringList({"color", "id", "items", "name", "symbol"}));
    EXPECT_EQ(array[1].toObject()["color"], "pink");
    EXPECT_EQ(reread(), store().chains());
}

TEST_F(PluginChainStoreTest, ReadsTheFileWholeOrNotAtAll) {
    // A complete item with a lower-case id and one unknown field, neither of which may stop the
    // file from being read.
    const QByteArray item = R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e","componentKey":"k","name":"N",)"
                            R"("manufacturer":"M","extra":1})";
    // Supplies only the id and the name. The fields passed in must start with their own comma, and
    // an empty argument gives a chain without items.
    const auto chainWith = [&](const QByteArray& fields) {
        return "[{\"id\":\"00000000-0000-0000-0000-0000000000b5\",\"name\":\"Voix\"" + fields + "}]";
    };
    // The last column is the number of chains read. A missing "items", a wrong type, an unknown
    // colour or an incomplete item gives 0 for the file, while a null symbol or colour counts as
    // absent. An id in braces is refused, although QUuid::fromString() accepts that form.
    const struct {
        const char* what;
        QByteArray bytes;
        int chains;
    } cases[] = {
        {"lower-case ids and null optionals", chainWith(",\"symbol\":null,\"color\":null,\"items\":[" + item + "]"), 1},
        {"no symbol and no colour", chainWith(",\"items\":[]"), 1},
        {"a colour that is no raw value", chainWith(",\"color\":\"violet\",\"items\":[]"), 0},
        {"no items", chainWith(""), 0},
        {"a symbol that is a number", chainWith(",\"symbol\":3,\"items\":[]"), 0},
        {"an item without a manufacturer",
         chainWith(R"(,"items":[{"id":"00000000-0000-0000-0000-000000000001",)"
                   R"("componentKey":"k","name":"N"}])"),
         0},
        {"an id in braces", "[{\"id\":\"{00000000-0000-0000-0000-0000000000b5}\",\"name\":\"V\",\"items\":[]}]", 0},
        {"an object", "{}", 0},
        {"broken JSON", "[{", 0},
    };
    for (const auto& c : cases) {
        writeFile(c.bytes);
        const QList<PluginChain> chains = reread();
        EXPECT_EQ(chains.size(), c.chains) << c.what;
        EXPECT_EQ(fileBytes(), c.bytes) << c.what; // reading writes nothing
        if (c.chains == 1) {
            EXPECT_EQ(chains[0].id, bus) << c.what;
            EXPECT_EQ(chains[0].symbol, std::nullopt) << c.what;
            EXPECT_EQ(chains[0].color, std::nullopt) << c.what;
        }
    }
}

TEST_F(PluginChainStoreTest, AnUnreadFileIsRenamedAsideBeforeTheFirstSaveOnly) {
    // Valid JSON but without "items", so it does not decode as a chain.
    const QByteArray unreadable = R"([{"id":"00000000-0000-0000-0000-0000000000b5","name":"Voix"}])";
    writeFile(unreadable);
    // The time stamp can be written out because the store is given the fixture's clock and not the
    // real time.
    const QString aside = file() + ".illisible-2025-03-14-100500";
    { // a taken name is never replaced
        QFile taken(aside);
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("taken");
    }
    store();
    // Replacing the chains in memory saves nothing, so the unreadable file is still in place and
    // nothing has been logged.
    store().setChains({});
    EXPECT_EQ(fileBytes(), unreadable);
    EXPECT_TRUE(journalLines.isEmpty());

    // The first save. The old file is renamed before the new one is written, since writing first
    // would destroy what is to be kept.
    const std::optional<PluginChain> made = store().create("Bus", {});
    // The plain name is taken, so the old file gets the next free one, ending in "-2", and the
    // journal line gives that name.
    QFile kept(aside + "-2");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), unreadable);
    QFile first(aside);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "taken");
    EXPECT_EQ(reread(), QList<PluginChain>{*made});
    ASSERT_EQ(journalLines.size(), 1);
    EXPECT_EQ(journalLines[0].first, LogLevel::warning);
    EXPECT_EQ(journalLines[0].second, QString::fromUtf8("Chaînes d'effets illisibles : l'ancien fichier est gardé sous "
                                                        "« PluginChains.json.illisible-2025-03-14-100500-2 »."));

    store().create("Voix", {});
    // The current file, the one that was taken beforehand and the one set aside. This second save
    // renames nothing and logs nothing.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(journalLines.size(), 1);
}

TEST_F(PluginChainStoreTest, WhenTheUnreadFileCannotBeMovedNothingIsSavedUntilItCan) {
    QDir().mkpath(file()); // a folder in the file's place cannot be read
    store();
    {
        // Denies changes in the folder until the end of this block, so the create() inside cannot
        // move the old entry away.
        platform::RefusedFolder refused(folder());
        // Where the refusal cannot be put in force, the move would succeed and the checks below
        // would say nothing, so the test is skipped.
        if (!refused.isActive())
            GTEST_SKIP() << "this process cannot give up its rights";
        store().create("Bus", {});
    }
    // The chain exists in memory although the save did not happen. What stands in the file's place
    // is untouched, and no line claims that it was kept aside.
    EXPECT_EQ(store().chains().size(), 1);
    EXPECT_TRUE(QFileInfo(file()).isDir());
    EXPECT_TRUE(journalLines.isEmpty());

    // The next save tries the move again. It now succeeds, and both chains are written, including
    // the one whose own save was held back.
    store().create("Voix", {});
    EXPECT_EQ(namesOf(reread()), QStringList({"Bus", "Voix"}));
    EXPECT_EQ(journalLines.size(), 1);
}

// Prompts

TEST_F(PluginChainStoreTest, TheNewChainPromptMakesAChainAfterTheQuestion) {
    std::vector<PluginChain> completed;
    prompter.alertAnswers.push_back(AlertResponse{0, false, "  Voix  "});
    // The chain is made although an instrument is not accepted; it simply starts empty, as with
    // create().
    store().promptNewChain(plugin("synth", PluginType::instrument),
                           [&](const PluginChain& chain) { completed.push_back(chain); });
    // The request waits in the main queue, so nothing is asked until runPending().
    EXPECT_TRUE(prompter.alerts.empty());
    queue.runPending();
    ASSERT_EQ(prompter.alerts.size(), 1u);
    platform::AlertRequest expected;
    expected.style = platform::AlertRequest::Style::Question;
    expected.title = QString::fromUtf8("Nouvelle chaîne d'effets");
    expected.text = QString::fromUtf8("Ex. : Chaîne Voix, Bus Batterie, Mastering…");
    expected.buttons = {QString::fromUtf8("Créer"), "Annuler"};
    expected.textField = QString();
    expected.textPlaceholder = QString::fromUtf8("Nom de la chaîne");
    EXPECT_EQ(prompter.alerts[0], expected);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].name, "Voix");
    EXPECT_TRUE(completed[0].items.isEmpty());
    EXPECT_EQ(store().chains(), QList<PluginChain>{completed[0]});

    // Three ways to decline: the first button with a blank name, the second button, "Annuler", and
    // -1, which is no button of the list. The last two carry a usable name, so the button alone
    // must stop them. The callback is not called in any of them.
    const struct {
        int button;
        QString text;
    } declined[] = {{0, "   "}, {1, "Bus"}, {-1, "Bus"}};
    for (const auto& answer : declined) {
        prompter.alertAnswers.push_back(AlertResponse{answer.button, false, answer.text});
        store().promptNewChain(plugin("e1"), [&](const PluginChain& chain) { completed.push_back(chain); });
        queue.runPending();
    }
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_EQ(store().chains().size(), 1);
}

TEST_F(PluginChainStoreTest, TheRenamePromptStartsFromTheNameAndWritesAnUnchangedOne) {
    twoChains();
    store().promptRename(*store().chain(voix));
    // The answer may be scripted after promptRename(), because the question is only put when the
    // queue runs.
    prompter.alertAnswers.push_back(AlertResponse{0, false, "Voix"});
    dropFile();
    queue.runPending();
    ASSERT_EQ(prompter.alerts.size(), 1u);
    EXPECT_EQ(prompter.alerts[0].title, QString::fromUtf8("Renommer la chaîne"));
    EXPECT_EQ(prompter.alerts[0].text, QString());
    EXPECT_EQ(prompter.alerts[0].buttons, QStringList({"Renommer", "Annuler"}));
    EXPECT_EQ(prompter.alerts[0].textField, "Voix");
    EXPECT_EQ(prompter.alerts[0].textPlaceholder, QString::fromUtf8("Nom de la chaîne"));
    // Confirming the name as it stands goes the way of rename() with an equal name: the file is
    // saved, but no signal is sent.
    EXPECT_TRUE(written());
    EXPECT_EQ(notifications, 0);

    store().promptRename(*store().chain(bus));
    // The answer is trimmed like any other new name, so the line break does not reach the chain.
    prompter.alertAnswers.push_back(AlertResponse{0, false, " Batterie\n"});
    queue.runPending();
    EXPECT_EQ(store().chain(bus)->name, "Batterie");
}

} // namespace
