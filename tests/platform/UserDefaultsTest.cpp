/*
 * Checks the settings store at three levels: typed reads in memory, the JSON file behind them, and
 * the choice of file for each edition. Most file tests write through one JsonUserDefaults and read
 * through a second one on the same path, so that what is compared has been through the disk.
 * Others place damaged text on disk first, or call encode and decode directly. The edition tests
 * change process-wide state, the standard domain and an environment variable, which their fixture
 * puts back after each test.
 */
#include "platform/AtomicFile.h"
#include "platform/JsonUserDefaults.h"
#include "platform/fakes/FakeUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orvane::platform;

namespace {

// Gives empty bytes for a file that cannot be opened, so a missing file and an empty one look the
// same to the caller.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parent folder must exist already, as QFile creates none; callers run mkpath first. The bytes
// are flushed and the file closed when the QFile goes out of scope.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class UserDefaultsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("Orvane/org.orvane.Test.json"); }
};

TEST_F(UserDefaultsTest, EveryTypeSurvivesAReloadWithItsType) {
    const QDateTime date(QDate(2025, 3, 14), QTime(9, 5, 27, 125), Qt::UTC);
    const QVariantMap dictionary{{"a", 1}, {"b", QVariantList{"x", true}}};
    {
        // The inner scope ends this store before the second one opens the file, so the values
        // below can come from the disk alone.
        JsonUserDefaults defaults(path());
        defaults.set("bool", true);
        defaults.set("int", qint64(9007199254740993)); // not representable as a double
        defaults.set("double", 0.1);
        // Written as a bare JSON number, 3.0 could come back as an integer; the reload below
        // checks that it is still a Double.
        defaults.set("whole double", 3.0);
        defaults.set("string", QString::fromUtf8("Égaliseur 🎛"));
        // The explicit length keeps the leading zero byte, at which a plain C string would end.
        defaults.set("data", QByteArray("\x00\xff\x10", 3));
        defaults.set("date", date);
        defaults.set("array", QStringList{"A", "a", "b"});
        defaults.set("dictionary", dictionary);
    }
    JsonUserDefaults reloaded(path());
    EXPECT_EQ(reloaded.boolValue("bool"), true);
    EXPECT_EQ(reloaded.integer("int"), 9007199254740993);
    EXPECT_EQ(reloaded.doubleValue("double"), 0.1);
    EXPECT_EQ(reloaded.typeOf("whole double"), UserDefaults::Type::Double);
    EXPECT_EQ(reloaded.string("string"), QString::fromUtf8("Égaliseur 🎛"));
    EXPECT_EQ(reloaded.data("data"), QByteArray("\x00\xff\x10", 3));
    EXPECT_EQ(reloaded.date("date"), date);
    EXPECT_EQ(reloaded.array("array"), (QVariantList{"A", "a", "b"}));
    // Compared in normalized form, since the map was built from plain C++ values such as an int.
    EXPECT_EQ(reloaded.dictionary("dictionary"), UserDefaults::normalized(dictionary).toMap());
}

// Reads do not convert between types: the string "5" is no integer, and the integer 5 is neither a
// double nor a string. Each such read falls back to the default given, exactly as for an absent
// key.
TEST_F(UserDefaultsTest, AValueOfAnotherTypeReadsAsTheDefault) {
    UserDefaults defaults;
    defaults.set("k", QString("5"));
    EXPECT_EQ(defaults.integer("k", 7), 7);
    EXPECT_EQ(defaults.boolValue("k", true), true);
    EXPECT_EQ(defaults.array("k", {QVariant(1)}), QVariantList{1});
    EXPECT_EQ(defaults.string("k"), "5");
    defaults.set("n", 5);
    EXPECT_EQ(defaults.doubleValue("n", -1), -1);
    EXPECT_EQ(defaults.string("n", "none"), "none");
    EXPECT_EQ(defaults.string("absent", "none"), "none");
}

// arrayOf and dictionaryOf give the whole collection or an empty one: a single element of another
// type, such as the 1 in "mixed", empties the result. So does a key that is absent or holds the
// other kind of collection.
TEST_F(UserDefaultsTest, TypedCollectionsAreAllOrNothing) {
    using T = UserDefaults::Type;
    UserDefaults defaults;
    defaults.set("names", QVariantList{"a", "b"});
    defaults.set("mixed", QVariantList{"a", 1});
    defaults.set("flags", QVariantMap{{"a", true}, {"b", false}});
    defaults.set("mixedFlags", QVariantMap{{"a", true}, {"b", "false"}});
    EXPECT_EQ(defaults.arrayOf("names", T::String), (QVariantList{"a", "b"}));
    EXPECT_EQ(defaults.arrayOf("mixed", T::String), QVariantList());
    EXPECT_EQ(defaults.arrayOf("flags", T::Boolean), QVariantList());
    EXPECT_EQ(defaults.dictionaryOf("flags", T::Boolean), (QVariantMap{{"a", true}, {"b", false}}));
    EXPECT_EQ(defaults.dictionaryOf("mixedFlags", T::Boolean), QVariantMap());
    EXPECT_EQ(defaults.dictionaryOf("names", T::String), QVariantMap());
    EXPECT_EQ(defaults.dictionaryOf("absent", T::String), QVariantMap());

    // The tolerant reads keep the good elements.
    EXPECT_EQ(defaults.arrayElements("mixed", T::String), (QVariantList{"a"}));
    // The entry "b" holds the string "false", not a boolean, and is dropped without taking "a"
    // with it.
    EXPECT_EQ(defaults.dictionaryEntries("mixedFlags", T::Boolean), (QVariantMap{{"a", true}}));
    defaults.set("links", QVariantMap{{"x", "y"}, {"bad", 3}});
    EXPECT_EQ(defaults.stringDictionaryEntries("links"), (QHash<QString, QString>{{"x", "y"}}));
    EXPECT_EQ(defaults.arrayElements("flags", T::String), QVariantList());
}

TEST_F(UserDefaultsTest, RemoveAndUnsupportedValues) {
    JsonUserDefaults defaults(path());
    defaults.set("k", 1);
    // A QSize has no stored type, so set returns false and the 1 already under "k" stays. One such
    // element is enough to refuse a whole list.
    EXPECT_FALSE(defaults.set("k", QVariant::fromValue(QSize(1, 2))));
    EXPECT_FALSE(defaults.set("list", QVariantList{QVariant(1), QVariant::fromValue(QSize(1, 2))}));
    EXPECT_EQ(defaults.integer("k"), 1);
    EXPECT_FALSE(defaults.contains("list"));
    defaults.remove("k");
    // Reads through a new store, which shows that the removal reached the file and not just the
    // memory of the first one.
    EXPECT_FALSE(JsonUserDefaults(path()).contains("k"));
}

TEST_F(UserDefaultsTest, SeveralKeysAreWrittenInOneWriteOrNotAtAll) {
    FakeUserDefaults defaults;
    defaults.set("gone", 1);
    defaults.set("kept", 2);
    // In a batch an invalid QVariant asks for the key's removal. Here "b" cannot be stored, so the
    // batch is refused whole: "a" is not added and "kept" is not removed.
    EXPECT_FALSE(defaults.set(QVariantMap{{"a", 1}, {"b", QVariant::fromValue(QSize(1, 2))}, {"kept", QVariant()}}));
    EXPECT_EQ(defaults.keys(), QStringList({"gone", "kept"}));
    // The two single sets above; the refused batch adds no write.
    EXPECT_EQ(defaults.writes(), 2);

    EXPECT_TRUE(defaults.set(QVariantMap{{"a", 1}, {"b", QVariantList{QVariant("x")}}, {"gone", QVariant()}}));
    // Two keys set and one removed cost a single write, from 2 to 3.
    EXPECT_EQ(defaults.writes(), 3);
    EXPECT_EQ(defaults.keys(), QStringList({"a", "b", "kept"}));
    EXPECT_EQ(defaults.stringArray("b"), QStringList{"x"});
}

TEST_F(UserDefaultsTest, AFileThatDoesNotParseIsSetAsideAndKept) {
    const QByteArray broken = "{\"k\": {\"type\": \"integer\", \"value\": 1}"; // truncated
    QDir().mkpath(QFileInfo(path()).absolutePath());
    writeAll(path(), broken);

    JsonUserDefaults defaults(path());
    EXPECT_FALSE(defaults.contains("k"));
    ASSERT_FALSE(defaults.setAsidePath().isEmpty());
    // The damaged text is kept byte for byte under another name, so the user's settings could
    // still be recovered by hand.
    EXPECT_EQ(readAll(defaults.setAsidePath()), broken);

    // Saving puts a new file at the original path and must leave the copy set aside as it was.
    defaults.set("k", 2);
    EXPECT_EQ(readAll(defaults.setAsidePath()), broken);
    EXPECT_EQ(JsonUserDefaults(path()).integer("k"), 2);
}

// Decoding fails as a whole for empty text, an array, a truncated object and a bare string. Faults
// inside a well-formed object are handled value by value, as the next test shows.
TEST_F(UserDefaultsTest, OnlyADocumentThatIsNoObjectMakesTheFileUnreadable) {
    for (const char* text : {"", "[1, 2]", "{\"k\": 1", "\"k\""}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(JsonUserDefaults::decode(text).has_value());
    }
}

// One value that cannot be read costs that value only, never the rest of the file.
TEST_F(UserDefaultsTest, AnUnreadableValueIsLeftOutAndTheOthersKept) {
    const QByteArray good = R"("good": {"type": "integer", "value": 7})";
    // Each text is an object with one entry under "k" that cannot be read: no type wrapper, a
    // fraction as an integer, bad date or data text, an unknown type. The date 9999-12-31 23:30 at
    // -01:00 parses, but is 00:30 on 1 January 10000 in UTC, past the last year accepted.
    const char* bad[] = {
        R"({"k": 1})",
        R"({"k": {"type": "integer", "value": 1.5}})",
        R"({"k": {"type": "date", "value": "yesterday"}})",
        R"({"k": {"type": "date", "value": "9999-12-31T23:30:00.000-01:00"}})",
        R"({"k": {"type": "data", "value": "***"}})",
        R"({"k": {"type": "colour", "value": "red"}})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Cuts the closing brace and appends the good entry: {"k": 1} becomes {"k": 1, "good":
        // {…}}, so each document holds one bad value and one good one.
        const QByteArray document = QByteArray(text).chopped(1) + ", " + good + "}";
        qsizetype dropped = 0;
        const auto values = JsonUserDefaults::decode(document, &dropped);
        ASSERT_TRUE(values.has_value());
        EXPECT_EQ(*values, (QVariantMap{{"good", qint64(7)}}));
        EXPECT_EQ(dropped, 1);
    }

    // Within a collection, the bad element or entry alone is left out.
    const QByteArray nested = R"({"list": {"type": "array", "value": [{"type": "integer", "value": 1},
                                  {"type": "date", "value": "10000-01-01T00:00:00Z"},
                                  {"type": "integer", "value": 3}]}})";
    QDir().mkpath(QFileInfo(path()).absolutePath());
    writeAll(path(), nested);
    JsonUserDefaults defaults(path());
    // A bad element does not make the file unreadable, so nothing is set aside; the list loads as
    // 1 and 3, closing up over the date between them.
    EXPECT_TRUE(defaults.setAsidePath().isEmpty());
    EXPECT_EQ(defaults.array("list"), (QVariantList{qint64(1), qint64(3)}));
}

// Whatever loads is written back in a form that loads again, the extremes of every type included.
TEST_F(UserDefaultsTest, WhatLoadsIsWrittenBackSoThatItLoadsAgain) {
    // Holds the edges of each type: the integer and double limits, both infinities, empty and
    // zero-containing strings and bytes, the first and last dates accepted, empty collections and
    // an empty key.
    const QVariantMap values{
        {"true", true},
        {"false", false},
        {"min", std::numeric_limits<qint64>::min()},
        {"max", std::numeric_limits<qint64>::max()},
        {"zero", qint64(0)},
        {"largest", std::numeric_limits<double>::max()},
        {"tiniest", std::numeric_limits<double>::denorm_min()},
        {"lowest", std::numeric_limits<double>::lowest()},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"-infinity", -std::numeric_limits<double>::infinity()},
        {"empty", QString()},
        {"nul", QString(QChar(0)) + "\u00e9\U0001F39B"},
        {"bytes", QByteArray("\x00\xff", 2)},
        {"no bytes", QByteArray()},
        {"first day", QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC)},
        {"last instant", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC)},
        {"list", QVariantList{QVariantList{}, QVariantMap{}}},
        {"", QVariantMap{{"", QString("clé vide")}}},
    };
    // Starts at -1 so that the check for 0 also proves that encode sets the count when nothing is
    // dropped.
    qsizetype dropped = -1;
    const auto once = JsonUserDefaults::decode(JsonUserDefaults::encode(values, &dropped));
    EXPECT_EQ(dropped, 0);
    ASSERT_TRUE(once.has_value());
    EXPECT_EQ(*once, UserDefaults::normalized(values).toMap());
    // Encodes what was just decoded: a second round must change nothing, or values would drift
    // with each save and start.
    const auto twice = JsonUserDefaults::decode(JsonUserDefaults::encode(*once));
    ASSERT_TRUE(twice.has_value());
    EXPECT_EQ(*twice, *once);

    // Tested apart from the others because NaN is not equal to itself, so comparing maps would
    // fail even after a correct round trip.
    const auto nan = JsonUserDefaults::decode(JsonUserDefaults::encode({{"nan", qQNaN()}}));
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(nan->value("nan").toDouble()));
}

// Wraps a string in alternating dictionaries and lists, starting with a dictionary: nested(2) is a
// list holding {"k": "fond"}. With 0 levels the string comes back bare.
QVariant nested(int levels) {
    QVariant value = QString("fond");
    for (int i = 0; i < levels; ++i)
        value = i % 2 ? QVariant(QVariantList{value}) : QVariant(QVariantMap{{"k", value}});
    return value;
}

QDateTime utc(int year) {
    return QDateTime(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
}

// What the file cannot hold is refused when set, never lost at the next start; the other keys
// are never touched.
TEST_F(UserDefaultsTest, AValueIsEitherKeptAcrossAReloadOrRefusedWhenSet) {
    // The limits apply to the date in UTC: 23:30 on 31 December 9999 at one hour behind UTC is
    // already 00:30 in year 10000 and is refused. The 400,000,000,000 seconds come to about 12,675
    // years after 1970. A date out of range inside a list or dictionary refuses the whole value.
    const struct {
        const char* what;
        QVariant value;
        bool kept;
    } cases[] = {
        {"year -1", utc(-1), false},
        {"year 1", utc(1), true},
        {"year 9999", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC), true},
        {"year 10000", utc(10000), false},
        {"year 10000 once in UTC", QDateTime(QDate(9999, 12, 31), QTime(23, 30), Qt::OffsetFromUTC, -3600), false},
        {"400,000,000,000 s after 1970", QDateTime::fromSecsSinceEpoch(400'000'000'000, Qt::UTC), false},
        {"infinite double", std::numeric_limits<double>::infinity(), true},
        {"largest integer", std::numeric_limits<qint64>::max(), true},
        {"60 levels", nested(60), true},
        {"600 levels", nested(600), false},
        {"a late date in a list", QVariantList{1, utc(10000)}, false},
        {"a late date in a dictionary", QVariantMap{{"when", utc(-1)}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that no case reads the file of the one before.
        QTemporaryDir folder;
        const QString file = folder.filePath("settings.json");
        {
            JsonUserDefaults defaults(file);
            // Written before the value under test, to show after the reload that a refusal did not
            // harm its neighbour.
            defaults.set("other", 1);
            EXPECT_EQ(defaults.set("k", c.value), c.kept);
            EXPECT_EQ(defaults.contains("k"), c.kept);
            // A batch holding it is refused whole.
            EXPECT_EQ(defaults.set(QVariantMap{{"batch", 2}, {"k2", c.value}}), c.kept);
            EXPECT_EQ(defaults.contains("batch"), c.kept);
        }
        JsonUserDefaults reloaded(file);
        // An empty path means the file parsed, so nothing that was accepted made it unreadable.
        EXPECT_TRUE(reloaded.setAsidePath().isEmpty());
        EXPECT_EQ(reloaded.integer("other"), 1);
        EXPECT_EQ(reloaded.object("k"), c.kept ? UserDefaults::normalized(c.value) : QVariant());
        // "k2" came in through the batch and "k" on its own; both must hold the same value, or
        // both be absent.
        EXPECT_EQ(reloaded.object("k2"), reloaded.object("k"));
    }
    // Memory alone keeps what the file could not.
    UserDefaults memory;
    // The plain UserDefaults has no file to write, so the limits on dates do not apply to it.
    EXPECT_TRUE(memory.set("k", utc(10000)));
}

TEST_F(UserDefaultsTest, OpeningTheStoreRemovesTheTemporariesOfKilledWrites) {
    QDir().mkpath(QFileInfo(path()).absolutePath());
    const QString stale = dir.filePath("Orvane/.orvane-0123456789abcdef.tmp");
    writeAll(stale, "{}");
    // Sets both access and modification time an hour back, so that the temporary looks left behind
    // rather than part of a write under way.
    const timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(stale).constData(), old, 0), 0);
    JsonUserDefaults defaults(path());
    EXPECT_FALSE(QFile::exists(stale));
}

TEST_F(UserDefaultsTest, AWriteInterruptedBeforeTheRenameLeavesTheOldFileWhole) {
    JsonUserDefaults defaults(path());
    defaults.set("k", 1);
    const QByteArray before = readAll(path());

    // A child process does the write so that it can end in the middle of it, as a killed program
    // would, while the test lives on to inspect the file.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The callback ends the child with code 3 before the new file takes the old one's place.
        // _exit runs no destructors, so the child does not delete the temporary folder that the
        // parent still uses.
        AtomicFile::write(path(), "garbage", [] { _exit(3); });
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // A code of 0 would mean that the write returned without the callback having ended the
    // process, and the checks below would prove nothing.
    ASSERT_EQ(WEXITSTATUS(status), 3);

    EXPECT_EQ(readAll(path()), before);
    EXPECT_EQ(JsonUserDefaults(path()).integer("k"), 1);
}

// Each edition's store as the program makes it, in a config folder of the test's own.
class EditionDomainsTest : public ::testing::Test {
protected:
    // Must come before any store is made, as the file paths are derived from this folder; without
    // it the tests would touch the real settings.
    void SetUp() override { qputenv("XDG_CONFIG_HOME", dir.path().toUtf8()); }
    // The domain and the environment belong to the process, so they would carry over into the
    // tests that run next.
    void TearDown() override {
        UserDefaults::setStandardDomain(UserDefaults::sharedEditionsDomain);
        qunsetenv("XDG_CONFIG_HOME");
    }
    // Acts as one program start: names the edition's own domain and the shared one it may copy
    // from, then makes the store. The domain has to be set first, since makeShared takes no
    // argument.
    static std::unique_ptr<UserDefaults> edition(const QString& domain) {
        UserDefaults::setStandardDomain(domain, UserDefaults::sharedEditionsDomain);
        return UserDefaults::makeShared();
    }
    QString file(const QString& domain) const { return dir.path() + "/Orvane/" + domain + ".json"; }

    QTemporaryDir dir;
    const QString logic = QStringLiteral("org.orvane.LogicOrvane");
    const QString ableton = QStringLiteral("org.orvane.AbletonOrvane");
};

TEST_F(EditionDomainsTest, EachEditionStartsOnceFromTheSharedFileThenKeepsItsOwn) {
    EXPECT_EQ(JsonUserDefaults::pathForDomain(logic), file(logic));
    {
        JsonUserDefaults shared(file(UserDefaults::sharedEditionsDomain));
        shared.set("libraryLayout", "list");
        shared.set("numpadSlots", QVariantMap{{"1", "Chorus"}});
    }
    // Kept to show later that neither edition's changes or removals reach the shared file.
    const QByteArray sharedBytes = readAll(file(UserDefaults::sharedEditionsDomain));

    auto logicDefaults = edition(logic);
    EXPECT_EQ(logicDefaults->string("libraryLayout"), "list");
    // The copy exists before the first set, so a later change to the shared file cannot alter what
    // this edition started from.
    EXPECT_TRUE(QFileInfo::exists(file(logic))) << "copied at once";
    logicDefaults->set("libraryLayout", "grid");
    logicDefaults->set("touchMode", true);

    auto abletonDefaults = edition(ableton);
    EXPECT_EQ(abletonDefaults->string("libraryLayout"), "list");
    EXPECT_EQ(abletonDefaults->dictionary("numpadSlots"), (QVariantMap{{"1", "Chorus"}}));
    // "touchMode" was set in the other edition's store after its copy, so it must not be seen
    // here.
    EXPECT_FALSE(abletonDefaults->contains("touchMode"));
    abletonDefaults->remove("numpadSlots");
    EXPECT_EQ(readAll(file(UserDefaults::sharedEditionsDomain)), sharedBytes);

    // Later starts read their own file only, whatever an older copy writes into the shared one.
    JsonUserDefaults(file(UserDefaults::sharedEditionsDomain)).set("touchMode", false);
    // Makes both stores again as a second start would, now that each edition has a file and the
    // shared one has gained "touchMode".
    logicDefaults = edition(logic);
    abletonDefaults = edition(ableton);
    EXPECT_EQ(logicDefaults->string("libraryLayout"), "grid");
    EXPECT_TRUE(logicDefaults->boolValue("touchMode"));
    EXPECT_TRUE(logicDefaults->contains("numpadSlots"));
    EXPECT_EQ(abletonDefaults->string("libraryLayout"), "list");
    // Removed before the restart; a second copy from the shared file would have brought it back.
    EXPECT_FALSE(abletonDefaults->contains("numpadSlots"));
    EXPECT_FALSE(abletonDefaults->contains("touchMode"));
}

// A damaged shared file is not set aside as a store's own file would be: its bytes stay in place,
// and the edition begins with no keys and saves to its own file.
TEST_F(EditionDomainsTest, AnUnreadableSharedFileIsLeftAsItIsAndTheEditionStartsEmpty) {
    const QByteArray broken = "{\"k\": ";
    QDir().mkpath(dir.path() + "/Orvane");
    writeAll(file(UserDefaults::sharedEditionsDomain), broken);
    auto defaults = edition(logic);
    EXPECT_TRUE(defaults->keys().isEmpty());
    defaults->set("k", 1);
    EXPECT_EQ(readAll(file(UserDefaults::sharedEditionsDomain)), broken);
    EXPECT_EQ(JsonUserDefaults(file(logic)).integer("k"), 1);
}

} // namespace
