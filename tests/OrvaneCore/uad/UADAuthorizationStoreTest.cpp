/*
 * Checks how the UAD store turns a licence profile into hidden and shown plug-ins, and what it
 * keeps between sessions. The usual path is entries(), which proposes one row per plug-in, then a
 * change to some `visible` flags, then apply(), after which the tests read the corrections, the
 * hidden plug-ins, the classified keys and the journal. Later scans go through
 * reapplyToNewPlugins(), which relies on the profile and the classified keys left by the last
 * apply().
 */
#include "OrvaneCore/uad/UADAuthorizationStore.h"
#include "OrvaneCore/library/UADProfileFollower.h"
#include "platform/SharedInstance.h"
#include "tests/support/core/LibraryServices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace orvane;
using Verdict = UADLicenseMatcher::Verdict;
using Entry = UADAuthorizationStore::Entry;

namespace {

AudioPlugin plugin(const QString& key, const QString& name) {
    return AudioPlugin{.id = key, .name = name, .manufacturer = "Universal Audio", .keyOverride = key};
}

// One licence for each default: the Neve row starts hidden because its licence is not authorised,
// the Pultec row starts shown. "Pultec EQP-1A" shares little with the name of its collection and
// reaches it through the matcher's explicit table.
const QList<UADLicense> licenses = {
    {"Neve 1073 Preamp", "Not Authorized"},
    {"Pultec Passive EQ Collection", "Authorized"},
};
const AudioPlugin neve = plugin("neve", "Neve 1073 Preamp");
const AudioPlugin pultec = plugin("pultec", "Pultec EQP-1A");

// The services come from the base class, which is built before the fixture's own members and
// destroyed after them, so uadScope can refer to uad for its whole life.
class UADAuthorizationStoreTest : public ::testing::Test, protected orvane::testing::LibraryServices {
protected:
    // A second store over the same services stands for the next launch: state that lived just in
    // uad's memory is missing from it.
    std::unique_ptr<UADAuthorizationStore> reloaded() {
        return std::make_unique<UADAuthorizationStore>(storeDefaults, hidden, journal, clock);
    }

    QStringList journalSince(size_t first) const {
        QStringList lines;
        for (size_t i = first; i < journal.entries().size(); ++i)
            lines << journal.entries()[i].level.rawValue() + " " + journal.entries()[i].message;
        return lines;
    }

    void applyDefaults(const QList<AudioPlugin>& plugins, const QStringList& unknown = {}) {
        uad.apply(uad.entries(plugins, licenses), licenses, unknown, "/Bureau/UADSystemProfile.txt", fileDate);
    }

    // 10:30 in UTC appears as 11:30 in the expected journal texts, which use a local time one hour
    // ahead on that date.
    const QDateTime fileDate{QDate(2025, 3, 1), QTime(10, 30), QTimeZone::utc()};
    // The hidden-items store reaches the UAD store this way when the user unhides.
    platform::SharedInstance<UADProfileFollower>::Scope uadScope{uad};
};

TEST_F(UADAuthorizationStoreTest, LoadsWhatIsReadableAndKeepsTheValidElements) {
    {
        const auto fresh = reloaded();
        EXPECT_FALSE(fresh->savedProfile());
        EXPECT_TRUE(fresh->corrections().isEmpty());
        EXPECT_TRUE(fresh->classifiedKeys().isEmpty());
        EXPECT_TRUE(fresh->autoReapply());
        fresh->reapplyToNewPlugins({neve});
        EXPECT_TRUE(journal.entries().empty());
    }
    // A wrongly typed element costs just itself: "b" holds a number instead of a bool and is
    // dropped, while "a" and "c" survive. The list below loses its 2 in the same way.
    storeDefaults.set(UADAuthorizationStore::correctionsKey,
                      QVariantMap{{"a", true}, {"b", qlonglong(1)}, {"c", false}});
    storeDefaults.set(UADAuthorizationStore::classifiedPluginsKey, QVariantList{"a", qlonglong(2), "b"});
    storeDefaults.set(UADAuthorizationStore::autoReapplyKey, QString("false"));
    storeDefaults.set(UADAuthorizationStore::lastProfileKey, QByteArray("{\"path\":\"/p\",\"fileDate\":1}"));
    // Counted after the seeding, so the comparison at the end proves that loading does not write a
    // cleaned-up value back.
    const int writesBefore = storeDefaults.writes();
    const auto loaded = reloaded();
    EXPECT_EQ(loaded->corrections(), (QHash<QString, bool>{{"a", true}, {"c", false}}));
    EXPECT_EQ(loaded->classifiedKeys(), (QSet<QString>{"a", "b"}));
    EXPECT_TRUE(loaded->autoReapply());
    EXPECT_FALSE(loaded->savedProfile());
    EXPECT_EQ(storeDefaults.writes(), writesBefore);
}

TEST_F(UADAuthorizationStoreTest, SavesTheProfileAsCompactJSONWithReferenceDates) {
    // Dates are stored as seconds from 1 January 2001, 00:00 UTC. The clock stands 10.5 s after it
    // and gives importDate 10.5; the file date, one minute before it, gives -60.0, so fractions
    // and negative values must both survive.
    clock.setDate(QDateTime(QDate(2001, 1, 1), QTime(0, 0, 10, 500), QTimeZone::utc()));
    uad.apply({}, {{"A", "Authorized"}}, {}, "/p/UADSystemProfile.txt",
              QDateTime(QDate(2000, 12, 31), QTime(23, 59), QTimeZone::utc()));
    const QByteArray stored = storeDefaults.data(UADAuthorizationStore::lastProfileKey);
    EXPECT_FALSE(stored.contains('\n'));
    EXPECT_EQ(QJsonDocument::fromJson(stored).object(),
              (QJsonObject{{"path", "/p/UADSystemProfile.txt"},
                           {"fileDate", -60.0},
                           {"importDate", 10.5},
                           {"licenses", QJsonArray{QJsonObject{{"name", "A"}, {"status", "Authorized"}}}}}));
    EXPECT_EQ(reloaded()->savedProfile(), uad.savedProfile());

    // A later unreadable value is no profile, without harm to the rest.
    storeDefaults.set(UADAuthorizationStore::lastProfileKey, QByteArray("\xff{"));
    EXPECT_FALSE(reloaded()->savedProfile());
}

TEST_F(UADAuthorizationStoreTest, AutoReapplyIsWrittenAtEveryAssignment) {
    int notifications = 0;
    QObject::connect(&uad, &UADAuthorizationStore::changed, [&] { ++notifications; });
    // The value is already true by default, so this assignment writes it without a notification;
    // the change to false below accounts for the single one counted.
    uad.setAutoReapply(true);
    EXPECT_EQ(storeDefaults.object(UADAuthorizationStore::autoReapplyKey), QVariant(true));
    uad.setAutoReapply(false);
    EXPECT_EQ(notifications, 1);
    EXPECT_FALSE(reloaded()->autoReapply());
}

TEST_F(UADAuthorizationStoreTest, ApplyingStoresCorrectionsAgainstTheVerdictAndRemovesThemAtTheDefaults) {
    QList<Entry> entries = uad.entries({neve, pultec}, licenses);
    entries[0].visible = true;
    entries[1].visible = false;
    uad.apply(entries, licenses, {}, "/Bureau/UADSystemProfile.txt", fileDate);
    EXPECT_EQ(uad.corrections(), (QHash<QString, bool>{{"neve", true}, {"pultec", false}}));
    // The hidden list holds the outcome, not the verdicts: neve is not authorised but corrected to
    // shown, pultec is authorised but corrected to hidden.
    EXPECT_EQ(hidden.uadProfilePlugins().keys(), QStringList{"pultec"});
    EXPECT_EQ(uad.classifiedKeys(), (QSet<QString>{"neve", "pultec"}));
    EXPECT_EQ(storeDefaults.object(UADAuthorizationStore::classifiedPluginsKey), (QVariantList{"neve", "pultec"}));
    EXPECT_EQ(reloaded()->corrections(), uad.corrections());

    // The corrected boxes start as the user left them; put back at the defaults they are forgotten.
    entries = uad.entries({neve, pultec}, licenses);
    EXPECT_TRUE(entries[0].visible);
    EXPECT_FALSE(entries[1].visible);
    entries[0].visible = false;
    entries[1].visible = true;
    uad.apply(entries, licenses, {}, "/Bureau/UADSystemProfile.txt", fileDate);
    EXPECT_TRUE(uad.corrections().isEmpty());
    EXPECT_EQ(hidden.uadProfilePlugins().keys(), QStringList{"neve"});
}

TEST_F(UADAuthorizationStoreTest, TheApplyReportCountsInTheSingularAndListsUnknownStatuses) {
    // The unknown statuses are handed in by the caller and get a warning each; they do not enter
    // the licence count, which stays at the 2 of `licenses`. The order is file, licences,
    // warnings, summary, then one line per plug-in.
    applyDefaults({neve}, {"A : Trial", "B : Expiring"});
    EXPECT_EQ(journalSince(0),
              (QStringList{
                  "info Profil UAD — fichier : /Bureau/UADSystemProfile.txt (modifié le 1 mars 2025 à 11:30)",
                  "info Profil UAD — 2 licences lues : 1 autorisée, 0 en démo, 1 non autorisée.",
                  "warning Profil UAD — état inconnu, traité comme non autorisé : A : Trial",
                  "warning Profil UAD — état inconnu, traité comme non autorisé : B : Expiring",
                  "success Profil UAD appliqué — 1 plugin UAD : 1 masqué, 0 affiché, 0 non reconnu, 0 UADx à vérifier, "
                  "0 correction manuelle, 0 variante Mono « (m) » alignée sur sa carte stéréo.",
                  "info Profil UAD · Neve 1073 Preamp → Neve 1073 Preamp [Not Authorized] → masqué",
              }));
}

TEST_F(UADAuthorizationStoreTest, ALinkedMonoFollowsItsStereoRowAndGetsNoCorrection) {
    AudioPlugin mono = plugin("mono", "Pultec EQP-1A (m)");
    // The visual key equals the stereo plug-in's key, which links the two. The mono also comes
    // first in the list below, so apply() cannot depend on meeting the stereo row before it.
    mono.visualKeyOverride = "pultec";
    QList<Entry> entries = uad.entries({mono, pultec, neve}, licenses);
    entries[1].visible = false; // only the stereo box was changed
    uad.apply(entries, licenses, {}, "/p", fileDate);
    EXPECT_EQ(uad.corrections(), (QHash<QString, bool>{{"pultec", false}}));
    // The mono row still says visible, yet it is hidden along with its stereo; neve is there by
    // its own verdict.
    EXPECT_EQ(QSet<QString>(hidden.uadProfilePlugins().keyBegin(), hidden.uadProfilePlugins().keyEnd()),
              (QSet<QString>{"mono", "pultec", "neve"}));
    // Index 2 is the summary here: with no unknown status, no warnings stand between the licence
    // line and it.
    EXPECT_TRUE(journalSince(0)[2].endsWith("1 correction manuelle, 1 variante Mono « (m) » alignée sur sa carte "
                                            "stéréo."))
        << journalSince(0)[2].toStdString();
}

TEST_F(UADAuthorizationStoreTest, AScanClassifiesNewPlugInsOnceAndOnlyWithAutoReapply) {
    applyDefaults({pultec});
    const AudioPlugin lexicon = plugin("lexicon", "Lexicon 224");
    const size_t before = journal.entries().size();

    uad.setAutoReapply(false);
    // With the option off the key must stay unclassified too; otherwise the scan after switching
    // it on would pass over neve as already seen.
    uad.reapplyToNewPlugins({pultec, neve});
    EXPECT_EQ(journal.entries().size(), before);
    EXPECT_FALSE(uad.classifiedKeys().contains("neve"));

    uad.setAutoReapply(true);
    uad.reapplyToNewPlugins({pultec, neve, plugin("other", "Neve 1073 Preamp")});
    // Not a Universal Audio plug-in above: only "neve" is new.
    EXPECT_TRUE(hidden.uadProfilePlugins().contains("neve"));
    // Both "neve" and "other" are new keys from the same manufacturer, and they share a name,
    // which gives a count of 2 and two equal detail lines.
    EXPECT_EQ(journalSince(before),
              (QStringList{"info Profil UAD — 2 nouveaux plugins UAD classés avec le profil du 1 mars 2025, 11:30 "
                           "(/Bureau/UADSystemProfile.txt) : 2 masqués.",
                           "info Profil UAD · Neve 1073 Preamp → Neve 1073 Preamp [Not Authorized] → masqué",
                           "info Profil UAD · Neve 1073 Preamp → Neve 1073 Preamp [Not Authorized] → masqué"}));
    const size_t afterFirst = journal.entries().size();
    uad.reapplyToNewPlugins({pultec, neve});
    EXPECT_EQ(journal.entries().size(), afterFirst);

    // No licence in the profile matches this name. The plug-in stays shown but is still
    // classified, so it counts as handled from now on.
    uad.reapplyToNewPlugins({pultec, neve, lexicon});
    EXPECT_TRUE(uad.classifiedKeys().contains("lexicon"));
    EXPECT_FALSE(hidden.uadProfilePlugins().contains("lexicon"));
    EXPECT_TRUE(journalSince(afterFirst)[0].startsWith("info Profil UAD — 1 nouveau plugin UAD classé avec"));
    EXPECT_TRUE(journalSince(afterFirst)[0].endsWith(" : 0 masqué."));
    EXPECT_EQ(reloaded()->classifiedKeys(), uad.classifiedKeys());
}

TEST_F(UADAuthorizationStoreTest, APlugInBackAfterARemovalTakesItsNewVerdict) {
    // Apply 1 hides the plug-in; it is removed; apply 2 authorises it while it is absent.
    QList<Entry> first = uad.entries({neve}, licenses);
    uad.apply(first, licenses, {}, "/p", fileDate);
    ASSERT_TRUE(hidden.uadProfilePlugins().contains("neve"));
    const QList<UADLicense> authorised = {{"Neve 1073 Preamp", "Authorized"}};
    // Applying with no rows replaces the classified keys instead of adding to them. neve drops
    // out, so the scan below takes it for new and judges it by the new profile, whereas a key
    // still classified would be passed over.
    uad.apply({}, authorised, {}, "/p", fileDate);
    const size_t before = journal.entries().size();

    uad.reapplyToNewPlugins({neve});
    EXPECT_FALSE(hidden.uadProfilePlugins().contains("neve"));
    EXPECT_TRUE(journalSince(before)[0].startsWith("info Profil UAD — 1 nouveau plugin UAD classé"));
    EXPECT_TRUE(journalSince(before)[0].endsWith(" : 0 masqué."));
}

TEST_F(UADAuthorizationStoreTest, AScanRealignsAMonoWhoseStereoCardWasShownAgain) {
    AudioPlugin mono = plugin("mono", "Neve 1073 Preamp (m)");
    mono.visualKeyOverride = "neve";
    applyDefaults({mono, neve});
    ASSERT_TRUE(hidden.uadProfilePlugins().contains("mono"));
    uad.setCorrection("mono", false);
    // Shown again from the library: the stereo card gets its correction.
    hidden.unhideUADProfilePlugin("neve");
    const size_t before = journal.entries().size();

    // Neither plug-in is new, but a scan also compares linked monos with their stereo. neve is now
    // shown by its correction, so the mono is shown as well although its licence is not
    // authorised, and the mono's own correction is gone.
    uad.reapplyToNewPlugins({mono, neve});
    EXPECT_FALSE(hidden.uadProfilePlugins().contains("mono"));
    EXPECT_EQ(uad.corrections(), (QHash<QString, bool>{{"neve", true}}));
    EXPECT_EQ(
        journalSince(before),
        (QStringList{"info Profil UAD — 1 variante Mono « (m) » remise en accord avec sa carte stéréo : 0 masquée, "
                     "1 affichée.",
                     "info Profil UAD · Neve 1073 Preamp (m) : (m) → même licence que « Neve 1073 Preamp » → "
                     "Neve 1073 Preamp [Not Authorized] → affiché (correction de la carte stéréo)"}));
}

} // namespace
