/*
 * Exercises a store that puts plug-ins on keypad digits, keeps them as JSON in the user defaults
 * and registers a global hot key for each digit. Most tests build it with load() over the
 * fixture's fake defaults and fake hot-key backend, so a second load() sees just what the first
 * store wrote. Set-up comes first, then watch() fixes the point from which writes and signals are
 * counted. The checks then compare the slots in memory with the stored value, the signals, the
 * journal lines and the key claims.
 */
#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/Journal.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/FakeHotKeys.h"
#include "platform/fakes/FakeUserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace orvane;
using platform::FakeHotKeys;
using platform::HotKeys;
using Slots = QMap<qint64, NumpadSlot>;

namespace {

const QString slotsKey = NumpadSlotsStore::slotsDefaultsKey;
const QString switchKey = NumpadSlotsStore::globalHotKeysDefaultsKey;

// The override equals the id, so plugin("Pro-Q 3") is filed under "au:Acme:Pro-Q 3", the key that
// the expected maps spell out and that the string overload of assign() is given.
AudioPlugin plugin(const QString& name) {
    const QString key = "au:Acme:" + name;
    return AudioPlugin{.id = key, .name = name, .manufacturer = "Acme", .keyOverride = key};
}

class NumpadSlotsStoreTest : public ::testing::Test {
protected:
    // The journal callback captures the fixture, so a store must not outlive it. Stores held in a
    // test body meet this, as the body ends before the fixture is destroyed.
    std::unique_ptr<NumpadSlotsStore> load() {
        return std::make_unique<NumpadSlotsStore>(defaults, manager, [this](LogLevel level, const QString& line) {
            journal.append({level, line});
        });
    }
    // Counts what the store says and writes from here on.
    void watch(NumpadSlotsStore& store) {
        // Counting is relative to this value, so the two assignments a test makes before watch()
        // leave writes() at 0.
        writesBefore = defaults.writes();
        // These connections have no receiver object and last as long as the store. Watching the
        // same store twice would count each signal twice.
        QObject::connect(&store, &NumpadSlotsStore::slotsChanged, [this] { ++slotNotes; });
        QObject::connect(&store, &NumpadSlotsStore::unavailableGlobalDigitsChanged, [this] { ++unavailableNotes; });
        QObject::connect(&store, &NumpadSlotsStore::globalHotKeysEnabledChanged, [this] { ++switchNotes; });
    }
    int writes() const { return defaults.writes() - writesBefore; }

    platform::FakeUserDefaults defaults;
    FakeHotKeys backend;
    // Built from backend, so it has to be declared after it: members are initialised in the order
    // of declaration.
    HotKeyManager manager{backend};
    QList<std::pair<LogLevel, QString>> journal;
    int writesBefore = 0;
    int slotNotes = 0;
    int unavailableNotes = 0;
    int switchNotes = 0;
};

TEST_F(NumpadSlotsStoreTest, AssigningKeepsAPlugInOnOneDigitAndWritesOnceAStoreReloads) {
    auto store = load();
    store->assign(plugin("Pro-Q 3"), 3);
    store->assign(plugin("Saturn 2"), 7);
    watch(*store);

    // Leaving digit 3 and taking digit 5 is one change: a single write and a single signal cover
    // both halves, and no state with the plug-in on two digits or on none is stored.
    store->assign(plugin("Pro-Q 3"), 5);
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(slotNotes, 1);
    EXPECT_EQ(store->assignedSlots(),
              (Slots{{5, {"au:Acme:Pro-Q 3", "Pro-Q 3"}}, {7, {"au:Acme:Saturn 2", "Saturn 2"}}}));
    EXPECT_EQ(store->digit(plugin("Pro-Q 3")), 5);

    // Again on its digit: rewritten with the name it has now, a write without a change of the slot.
    store->assign("au:Acme:Pro-Q 3", "Pro-Q 3 (renamed)", 5);
    EXPECT_EQ(writes(), 2);
    EXPECT_EQ(store->slot(5)->name, "Pro-Q 3 (renamed)");

    // Another plug-in takes the digit: the old one has none.
    store->assign(plugin("Saturn 2"), 5);
    EXPECT_EQ(store->digit(plugin("Pro-Q 3")), std::nullopt);
    // Only one entry is left of two: Saturn 2 gave up 7 by moving, and Pro-Q 3 lost 5 by being
    // replaced.
    EXPECT_EQ(load()->assignedSlots(), (Slots{{5, {"au:Acme:Saturn 2", "Saturn 2"}}}));
}

TEST_F(NumpadSlotsStoreTest, DigitsOutsideTheKeypadAndEmptyDigitsWriteNothing) {
    auto store = load();
    store->assign(plugin("Pro-Q 3"), 2);
    watch(*store);
    // The nearest values beyond 0 to 9 on either side.
    for (qint64 digit : {qint64(10), qint64(-1)})
        store->assign(plugin("Saturn 2"), digit);
    // Both forms of clear() meet nothing to remove: digit 4 was never filled, and Saturn 2 got no
    // digit from the two ignored assignments above.
    store->clear(4);
    store->clear(plugin("Saturn 2"));
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(slotNotes, 0);

    store->clear(plugin("Pro-Q 3"));
    EXPECT_EQ(writes(), 1);
    EXPECT_TRUE(store->assignedSlots().isEmpty());
    EXPECT_TRUE(load()->assignedSlots().isEmpty());
}

TEST_F(NumpadSlotsStoreTest, LoadsMembersWithDecimalNamesAndKeepsOthersOutsideTheKeypad) {
    struct Case {
        const char* json;
        Slots expected;
    };
    const NumpadSlot a{"k:a", "A"};
    const NumpadSlot b{"k:b", "B"};
    // A member counts when its whole name reads as a signed 64-bit decimal: "+3" gives 3 and "05"
    // gives 5, while "", "+", " 4" and "4 " give nothing. 9223372036854775808 is one more than the
    // largest qint64 and is dropped, but the same number with a minus sign is the smallest qint64
    // and stays. Unknown fields such as "extra" are ignored.
    const Case cases[] = {
        {R"({"7":{"componentKey":"k:a","name":"A"},"x":{"componentKey":"k:b","name":"B"}})", {{7, a}}},
        {R"({"+3":{"componentKey":"k:a","name":"A","extra":1}})", {{3, a}}},
        {R"({"-2":{"componentKey":"k:a","name":"A"},"12":{"componentKey":"k:b","name":"B"}})", {{-2, a}, {12, b}}},
        {R"({"":{"componentKey":"k:a","name":"A"},"+":{"componentKey":"k:a","name":"A"},)"
         R"(" 4":{"componentKey":"k:a","name":"A"},"4 ":{"componentKey":"k:a","name":"A"},)"
         R"("9223372036854775808":{"componentKey":"k:a","name":"A"}})",
         {}},
        {R"({"-9223372036854775808":{"componentKey":"k:a","name":"A"}})", {{std::numeric_limits<qint64>::min(), a}}},
        // Two names for one digit: the later member wins, whatever the order of the names.
        {R"({"5":{"componentKey":"k:a","name":"A"},"05":{"componentKey":"k:b","name":"B"}})", {{5, b}}},
        {R"({"05":{"componentKey":"k:a","name":"A"},"5":{"componentKey":"k:b","name":"B"}})", {{5, b}}},
        {R"({"5\"}":{"componentKey":"k:a","name":"{A,"},"\u0036":{"componentKey":"k:b","name":"B"}})", {{6, b}}},
    };
    for (const Case& c : cases) {
        defaults.set(slotsKey, QByteArray(c.json));
        EXPECT_EQ(load()->assignedSlots(), c.expected) << c.json;
    }
    // Skipping a member for its name is not a decoding failure, so no case leaves a warning.
    EXPECT_TRUE(journal.isEmpty());
}

TEST_F(NumpadSlotsStoreTest, SlotsOutsideTheKeypadAreWrittenBack) {
    defaults.set(slotsKey,
                 QByteArray(R"({"12":{"componentKey":"k:b","name":"B"},"x":{"componentKey":"k:c","name":"C"}})"));
    auto store = load();
    // The save writes the whole map, so 12 survives although assign() itself ignores such digits.
    // "x" was dropped on loading and therefore disappears here.
    store->assign("k:a", "A", 1);
    EXPECT_EQ(QJsonDocument::fromJson(defaults.data(slotsKey)).object(),
              QJsonObject({{"1", QJsonObject{{"componentKey", "k:a"}, {"name", "A"}}},
                           {"12", QJsonObject{{"componentKey", "k:b"}, {"name", "B"}}}}));
}

TEST_F(NumpadSlotsStoreTest, DataThatDoesNotDecodeWholeGivesNoSlotsAndIsKeptAsideBeforeTheFirstSave) {
    // One bad member spoils the whole value: in the first entry digit 1 is well formed, yet the
    // missing name under 2 leaves no slots at all. The value of a member is checked even when its
    // name is no number, so "x":5 fails where an "x" with a complete slot is merely skipped. The
    // last entry is valid JSON held as a string instead of bytes.
    const QList<QVariant> unreadable = {
        QByteArray(R"({"1":{"componentKey":"k:a","name":"A"},"2":{"componentKey":"k:b"}})"),
        QByteArray(R"({"1":{"componentKey":"k:a","name":null}})"),
        QByteArray(R"({"x":5})"),
        QByteArray(R"([{"componentKey":"k:a","name":"A"}])"),
        QByteArray("{\"1\":"),
        QString(R"({"1":{"componentKey":"k:a","name":"A"}})"),
    };
    for (const QVariant& value : unreadable) {
        // The rounds share one defaults object and one journal, so what the previous round set
        // aside and logged must go first.
        defaults.remove(UnreadableStoredValue::asideKey(slotsKey));
        journal.clear();
        defaults.set(slotsKey, value);
        // Taken after set(), so that only a write made by loading could raise the count.
        const int writesBefore = defaults.writes();
        auto store = load();
        EXPECT_TRUE(store->assignedSlots().isEmpty()) << value.toString().toStdString();
        EXPECT_EQ(defaults.writes(), writesBefore);

        store->assign("k:c", "C", 3);
        // The key is written out here, so a change to what asideKey() returns would show.
        EXPECT_EQ(defaults.object("numpadSlots.illisible"), value) << value.toString().toStdString();
        EXPECT_EQ(load()->assignedSlots(), (Slots{{3, {"k:c", "C"}}}));
        ASSERT_EQ(journal.size(), 1);
        EXPECT_EQ(journal[0].first, LogLevel::warning);
        EXPECT_EQ(journal[0].second, QString::fromUtf8("Touches du pavé numérique illisibles : l'ancienne valeur est "
                                                       "gardée sous « numpadSlots.illisible »."));
        // This second save logs nothing more: the unreadable value was dealt with by the first
        // one.
        store->clear(3);
        EXPECT_EQ(journal.size(), 1);
    }
}

// The stored value is broken from the start, but the warning is due only at the first save. The
// shared journal function must therefore look up the installed journal when it is called, not when
// the store receives it.
TEST_F(NumpadSlotsStoreTest, OnTheSharedJournalTheLineReachesTheJournalInstalledWhenItIsWritten) {
    struct RecordingJournal : Journal {
        void log(LogLevel level, const QString& message) override { lines.append({level, message}); }
        void exportText(const QString&, const QString&, const QString&) override {}
        QList<std::pair<LogLevel, QString>> lines;
    } installed;
    defaults.set(slotsKey, QByteArray("{\"1\":"));
    NumpadSlotsStore store(defaults, manager, UnreadableStoredValue::sharedJournal());
    // Made before the start-up installs the journal, as the shared store may be.
    platform::SharedInstance<Journal>::Scope scope(installed);

    store.assign("k:c", "C", 3);
    EXPECT_EQ(installed.lines,
              (QList<std::pair<LogLevel, QString>>{
                  {LogLevel::warning, QString::fromUtf8("Touches du pavé numérique illisibles : l'ancienne valeur est "
                                                        "gardée sous « numpadSlots.illisible ».")}}));
}

TEST_F(NumpadSlotsStoreTest, TheRefreshRegistersControlWithEachKeypadDigitOneToNineThenZero) {
    defaults.set(switchKey, true);
    auto store = load();
    EXPECT_TRUE(store->globalHotKeysEnabled());
    // A store whose switch is on claims no key by being loaded; that waits for
    // refreshGlobalHotKeys().
    EXPECT_TRUE(backend.claims().isEmpty());

    // 0x57 is the key of digit 5. The refusal has to be in place before the refresh makes its
    // claims.
    backend.refusals.insert({0x57, HotKeys::controlKey}, HotKeys::eventHotKeyExistsErr);
    watch(*store);
    store->refreshGlobalHotKeys();
    QList<quint32> expectedKeyCodes;
    for (const FakeHotKeys::ClaimCall& call : backend.claims()) {
        expectedKeyCodes.append(call.keyCode);
        // The mask of the Control key as a plain number, so the check does not lean on the
        // constant used above.
        EXPECT_EQ(call.modifiers, 4096u);
    }
    // The codes are not contiguous: 7 is 0x59 and 8 is 0x5B. Digit 0, at 0x52, comes last although
    // its code is the lowest.
    EXPECT_EQ(expectedKeyCodes, (QList<quint32>{0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5B, 0x5C, 0x52}));
    EXPECT_EQ(store->unavailableGlobalDigits(), QList<int>{5});
    EXPECT_EQ(unavailableNotes, 1);
    // Ten claims less the refused one.
    EXPECT_EQ(store->hotKeyIDs().size(), 9);
    EXPECT_EQ(backend.heldIDs(), store->hotKeyIDs());

    // Each held key reaches the trigger with its digit, also an empty digit's.
    QList<int> pressed;
    store->setTrigger([&](int digit) { pressed.append(digit); });
    for (quint32 id : store->hotKeyIDs())
        backend.press(id);
    // The ids keep the order of registration, so 5 is absent and 0 closes the list.
    EXPECT_EQ(pressed, (QList<int>{1, 2, 3, 4, 6, 7, 8, 9, 0}));

    // A refresh releases everything and registers all ten again under new ids.
    const QList<quint32> before = store->hotKeyIDs();
    store->refreshGlobalHotKeys();
    // Nine and not ten, since the refused digit 5 held nothing to release.
    EXPECT_EQ(backend.releases().size(), 9);
    EXPECT_EQ(backend.heldIDs(), store->hotKeyIDs());
    EXPECT_NE(store->hotKeyIDs(), before);
    // Digit 5 is refused again, so the list of unavailable digits is the same and no second signal
    // is sent.
    EXPECT_EQ(unavailableNotes, 1);
}

TEST_F(NumpadSlotsStoreTest, TheSwitchAlwaysWritesAndRefreshesAndNotifiesOnlyOnAChange) {
    auto store = load();
    watch(*store);
    backend.refusals.insert({0x52, HotKeys::controlKey}, HotKeys::eventHotKeyInvalidErr);

    store->setGlobalHotKeysEnabled(true);
    EXPECT_EQ(switchNotes, 1);
    EXPECT_EQ(backend.heldIDs().size(), 9);
    EXPECT_EQ(store->unavailableGlobalDigits(), QList<int>{0});

    store->setGlobalHotKeysEnabled(true);
    EXPECT_EQ(switchNotes, 1);
    EXPECT_EQ(writes(), 2);
    // Each of the two calls claims all ten keys, even though the second leaves the switch as it
    // was. The second also gives back the nine keys held before, which is why nine are held and
    // not eighteen.
    EXPECT_EQ(backend.claims().size(), 20);
    EXPECT_EQ(backend.heldIDs().size(), 9);

    store->setGlobalHotKeysEnabled(false);
    EXPECT_EQ(switchNotes, 2);
    EXPECT_TRUE(backend.heldIDs().isEmpty());
    EXPECT_TRUE(store->hotKeyIDs().isEmpty());
    // Refused digits are reported only while the switch is on, so turning it off empties this list
    // too.
    EXPECT_TRUE(store->unavailableGlobalDigits().isEmpty());
    EXPECT_FALSE(load()->globalHotKeysEnabled());
}

TEST_F(NumpadSlotsStoreTest, APressAfterTheStoreIsGoneOrWithoutTriggerDoesNothing) {
    auto store = load();
    store->setGlobalHotKeysEnabled(true);
    // Read now, because the store that knows the id is destroyed before the second press.
    const quint32 id = store->hotKeyIDs().first();
    EXPECT_EQ(backend.press(id), HotKeys::noErr);
    store.reset();
    EXPECT_EQ(backend.press(id), HotKeys::noErr);
}

TEST_F(NumpadSlotsStoreTest, KeyCodesMapToDigitsAndBack) {
    EXPECT_EQ(NumpadSlotsStore::digitForKeyCode(0x5B), 8);
    EXPECT_EQ(NumpadSlotsStore::digitForKeyCode(0x52), 0);
    // 0x5A lies in the gap between the codes of 7 and 8, so computing the digit from a plain range
    // would fail here.
    EXPECT_EQ(NumpadSlotsStore::digitForKeyCode(0x5A), std::nullopt);
    EXPECT_EQ(NumpadSlotsStore::digitForKeyCode(49), std::nullopt);
    for (int digit : NumpadSlotsStore::digits())
        EXPECT_EQ(NumpadSlotsStore::digitForKeyCode(NumpadSlotsStore::keyCodes().value(digit)), digit);
}

} // namespace
