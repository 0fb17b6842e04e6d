/*
 * Drives the model that reads a UAD system profile, classifies the library's Universal Audio
 * plug-ins by its licences and applies the outcome to the store. A reading sets the profile or the
 * error at once but leaves the classification to a worker, whose result returns through the
 * main-thread queue; tests with such plug-ins call settle() before they look at the entries. The
 * model works on the fixture's own store, journal, toasts, prompter and clock. Profiles are
 * written to one temporary folder while another plays the desktop, so a test decides whether a
 * desktop profile exists.
 */
#include "OrvaneCore/uad/UADAuthorizationModel.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/services/ToastController.h"
#include "platform/SharedInstance.h"
#include "platform/Worker.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/LibraryServices.h"
#include "tests/support/core/NoScreens.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvane;
using Verdict = UADLicenseMatcher::Verdict;

namespace {

// One licence of each interesting state: refused, authorised, and "Trial", which the model counts
// as an unknown state. The second line opens the section that the reader looks for; a file without
// it is refused.
const QByteArray profileText = "UAD System Profile\n"
                               "UAD-2 Plug-in Authorizations\n"
                               "Neve 1073 Preamp: Not Authorized\n"
                               "Pultec Passive EQ Collection: Authorized\n"
                               "Neve 1084: Trial\n";

// The key is both the id and the key override, so tests can name a plug-in by it in links. The
// manufacturer is what makes the model take it for a UAD plug-in.
AudioPlugin plugin(const QString& key, const QString& name) {
    return AudioPlugin{.id = key, .name = name, .manufacturer = "Universal Audio", .keyOverride = key};
}

class UADAuthorizationModelTest : public ::testing::Test, protected orvane::testing::LibraryServices {
protected:
    UADAuthorizationModelTest() {
        paths.desktop = desktop.path();
        clock.setDate(now);
    }

    // Writing a name twice replaces the earlier content. Without a valid `modified` the file keeps
    // the real time of writing, which has nothing to do with the fixed clock.
    QString write(const QString& name, const QByteArray& bytes, const QDateTime& modified = {}) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The bytes must reach the disk before the time is set, or the write at closing would
        // replace that time with the current one.
        file.flush();
        if (modified.isValid())
            file.setFileTime(modified, QFileDevice::FileModificationTime);
        return path;
    }

    // Built at the first call and kept afterwards, so a test can fill the library or the store
    // before the model sees them.
    UADAuthorizationModel& model() {
        if (!made) {
            made = std::make_unique<UADAuthorizationModel>(library,
                                                           UADAuthorizationModel::Collaborators{.store = &uad,
                                                                                                .journal = &journal,
                                                                                                .toasts = &toasts,
                                                                                                .prompter = &prompter,
                                                                                                .clock = &clock,
                                                                                                .paths = &paths,
                                                                                                .queue = &queue});
        }
        return *made;
    }

    // Until the worker's classification is in.
    void settle() {
        // Returns at once if nothing is being classified. A failed ASSERT_TRUE in a helper leaves
        // only the helper: the calling test goes on and fails at its own checks.
        ASSERT_TRUE(queue.runUntil([&] { return !model().isWorking(); }));
    }

    // Reads `made` directly, so model() must have been called before.
    QStringList names() const {
        QStringList result;
        for (const auto& entry : made->entries())
            result << entry.plugin.name;
        return result;
    }

    const QDateTime now{QDate(2025, 3, 14), QTime(9, 5), QTimeZone::utc()};
    std::shared_ptr<orvane::testing::FakeDAWDriver> driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    Orvane::ConfigurationScope configuration{"AbletonOrvane", driver};
    PluginLibrary library{collaborators()};
    orvane::testing::NoScreens screens;
    ToastController toasts{queue, clock, screens};
    QTemporaryDir desktop;
    QTemporaryDir other;
    QDir folder{other.path()};
    platform::AppPaths paths;
    platform::SharedInstance<UADAuthorizationStore>::Scope uadScope{uad};
    // Declared last so that it is destroyed first: it holds the addresses of the toasts and paths
    // above and a reference to the library.
    std::unique_ptr<UADAuthorizationModel> made;
};

TEST_F(UADAuthorizationModelTest, OpensTheDesktopFileElseTheLastAppliedOneElseNothing) {
    library.setScannedPlugins({plugin("p", "Pultec EQP-1A"), plugin("n", "Neve 1073 Preamp")});
    model().loadInitialProfile();
    EXPECT_FALSE(model().profile());
    EXPECT_FALSE(model().fileURL());
    EXPECT_EQ(model().fileSymbol(), "doc.badge.ellipsis");
    EXPECT_EQ(model().fileText(), "Aucun fichier UADSystemProfile.txt sur le Bureau.");
    EXPECT_EQ(model().placeholderDescription(),
              "Enregistrez le profil système UAD sur le Bureau, ou choisissez le fichier.");
    EXPECT_FALSE(model().canApply());
    EXPECT_EQ(model().summary(), "");

    const QString saved = write("saved.txt", profileText);
    // The lists are left empty because only the path counts here: it is the file that
    // loadInitialProfile() falls back to when the desktop has none.
    uad.apply({}, {}, {}, saved, now);
    model().loadInitialProfile();
    settle();
    EXPECT_EQ(model().fileURL(), saved);
    // The entries are sorted by name; the scan gave Pultec first.
    EXPECT_EQ(names(), (QStringList{"Neve 1073 Preamp", "Pultec EQP-1A"}));

    const QString onDesktop = QDir(desktop.path()).filePath("UADSystemProfile.txt");
    // Both files now exist with the same content, so the path alone shows that the desktop is
    // preferred to the last applied file.
    QFile::copy(saved, onDesktop);
    model().loadInitialProfile();
    settle();
    EXPECT_EQ(model().fileURL(), onDesktop);
    EXPECT_EQ(model().fileSymbol(), "doc.text");
    // From the three licences of profileText, Pultec is the authorised one. Neve 1073 is refused
    // and Neve 1084's "Trial" is unknown, which makes 2 not authorised including 1 unknown, and
    // none in demo. The count after the dash is of installed plug-ins, not of licences.
    EXPECT_EQ(model().summary(), "3 licences lues : 1 autorisée, 0 en démo, 2 non autorisées (dont 1 état inconnu) — "
                                 "2 plugins UAD installés.");
    EXPECT_TRUE(model().canApply());
}

TEST_F(UADAuthorizationModelTest, DecodesUTF16WithAByteOrderMarkAndDamagedUTF8) {
    model().read(write("utf8.txt", profileText));
    const auto expected = model().profile();
    ASSERT_TRUE(expected);
    for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        // A new encoder for each byte order, since an encoder writes its mark only at the start of
        // its output. The profile must equal the UTF-8 one although the file has another name.
        QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
        model().read(write("utf16.txt", encoder(QString::fromUtf8(profileText))));
        EXPECT_EQ(model().profile(), expected);
    }
    // 0xE9 announces a longer UTF-8 sequence, but a colon follows. The bad byte becomes one U+FFFD
    // and the rest of the line survives, so a single damaged name does not cost the whole profile.
    EXPECT_EQ(UADAuthorizationModel::decoded("Caf\xe9: Authorized"), QString::fromUtf8("Caf\uFFFD: Authorized"));
    // An odd byte after the mark is not UTF-16.
    EXPECT_EQ(UADAuthorizationModel::decoded("\xFF\xFE"
                                             "A"),
              QString::fromUtf8("\uFFFD\uFFFDA"));
    // The text ends in the middle of a sequence: 0xC3 needs a second byte, and its absence still
    // leaves a replacement character.
    EXPECT_EQ(UADAuthorizationModel::decoded("A\xC3"), QString::fromUtf8("A\uFFFD"));
}

TEST_F(UADAuthorizationModelTest, AFailedReadingKeepsTheFileClearsTheProfileAndIsLogged) {
    const QString fifo = folder.filePath("fifo");
    // Opening a FIFO for reading waits until somebody writes to it, so the model has to check the
    // kind of file before it opens it, or this test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // One byte over the limit, to test the boundary itself.
    const QString large = write("large.txt", QByteArray(UADAuthorizationModel::maxFileBytes + 1, 'a'));
    // The last two cases also exceed their limits by one: 20001 licences for 20000, and a state of
    // 4097 characters for 4096. The numbers in the messages are grouped with U+202F, a narrow
    // no-break space.
    const std::pair<QString, QString> cases[] = {
        {folder.filePath("missing.txt"), "fichier introuvable"},
        {other.path(), "ce n'est pas un fichier ordinaire"},
        {fifo, "ce n'est pas un fichier ordinaire"},
        {large, "fichier trop volumineux (plus de 16 Mo)"},
        {write("notes.txt", "Neve 1073: Authorized\n"),
         QString::fromUtf8("Section « UAD-2 Plug-in Authorizations » introuvable : est-ce bien un profil système UAD "
                           "détaillé ?")},
        {write("many.txt", "UAD-2 Plug-in Authorizations\n" + QByteArray("Neve 1073: Authorized\n").repeated(20001)),
         QString::fromUtf8(
             "Plus de 20\u202F000 licences dans la section « UAD-2 Plug-in Authorizations » : est-ce bien "
             "un profil système UAD détaillé ?")},
        {write("long.txt", "UAD-2 Plug-in Authorizations\nNeve 1073: " + QByteArray(4097, 'a') + "\n"),
         QString::fromUtf8("Une ligne de la section « UAD-2 Plug-in Authorizations » dépasse 4\u202F096 caractères : "
                           "est-ce bien un profil système UAD détaillé ?")},
    };
    for (const auto& [path, description] : cases) {
        // Each case starts from a profile that was read well. Otherwise an empty profile
        // afterwards could simply be the state of a new model, and not the clearing under test.
        model().read(write("good.txt", profileText));
        ASSERT_TRUE(model().profile());
        model().read(path);
        EXPECT_FALSE(model().profile()) << path.toStdString();
        EXPECT_TRUE(model().entries().isEmpty());
        // The refused path stays selected, so the error shown can be related to the file it speaks
        // of.
        EXPECT_EQ(model().fileURL(), path);
        EXPECT_EQ(model().errorMessage(), description);
        EXPECT_TRUE(model().showsErrorLine());
        EXPECT_EQ(model().placeholderDescription(), description);
        EXPECT_EQ(journal.entries().back().level, LogLevel::error);
        EXPECT_EQ(journal.entries().back().message, "Profil UAD — lecture impossible de " + path + " : " + description);
    }
}

TEST_F(UADAuthorizationModelTest, ClassifiesOnAWorkerWhileShowingThatItWorks) {
    library.setScannedPlugins({plugin("p", "Pultec EQP-1A"), plugin("n", "Neve 1073 Preamp")});
    int changes = 0;
    // Counts the notifications from here on; the totals below tell whether an outdated
    // classification was announced too.
    QObject::connect(&model(), &UADAuthorizationModel::changed, [&] { ++changes; });
    const QString authorising =
        write("authorising.txt", "UAD-2 Plug-in Authorizations\nNeve 1073 Preamp: Authorized\n");
    model().read(authorising);
    // The queue has not run since read(), so the worker's result cannot have arrived. The profile
    // is already there and announced once, while the entries, the summary and the footer stay
    // empty.
    EXPECT_TRUE(model().isWorking());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(model().profile());
    EXPECT_TRUE(model().entries().isEmpty());
    EXPECT_FALSE(model().canApply());
    EXPECT_EQ(model().workingText(), QString::fromUtf8("Classement de 2 plugins UAD selon 1 licence…"));
    EXPECT_EQ(model().summary(), "");
    EXPECT_EQ(model().footerCount(), "");
    // Applying now would store a result without its entries, so the call must do nothing while the
    // model works.
    model().apply();
    EXPECT_FALSE(uad.savedProfile());

    // A later reading wins over the classification still running for an earlier one.
    model().read(write("refusing.txt", profileText));
    settle();
    // settle() ends as soon as the later classification is in. Waiting for every worker and
    // emptying the queue also lets the result of the first file arrive, if it is still on its way,
    // and it must be dropped.
    platform::Worker::waitForAll();
    queue.runPending();
    EXPECT_EQ(model().fileURL(), folder.filePath("refusing.txt"));
    ASSERT_EQ(names(), (QStringList{"Neve 1073 Preamp", "Pultec EQP-1A"}));
    // This tells which file won: authorising.txt authorises Neve 1073 Preamp, profileText refuses
    // it.
    EXPECT_EQ(model().entries()[0].result.verdict, Verdict::notAuthorized);
    EXPECT_EQ(model().workingText(), "");
    EXPECT_TRUE(model().canApply());
    // One notification for each of the two readings and one for the classification that counted;
    // the dropped one adds none.
    EXPECT_EQ(changes, 3);

    // A refused file during a classification leaves no entries behind.
    model().read(authorising);
    // One licence too many makes the reading fail, so the model stops working at once, even though
    // the worker may still be busy with the previous file.
    model().read(write("many.txt", "UAD-2 Plug-in Authorizations\n" + QByteArray("A: Authorized\n").repeated(20001)));
    EXPECT_FALSE(model().isWorking());
    platform::Worker::waitForAll();
    queue.runPending();
    EXPECT_FALSE(model().profile());
    EXPECT_TRUE(model().entries().isEmpty());
}

TEST_F(UADAuthorizationModelTest, WithoutUniversalAudioPlugInsNothingIsClassified) {
    library.setScannedPlugins({AudioPlugin{.id = "x", .name = "Other", .manufacturer = "Acme", .keyOverride = "x"}});
    QByteArray large = "UAD-2 Plug-in Authorizations\n";
    // Exactly 20000 licences, the largest number accepted; many.txt above is refused for one more.
    for (int i = 0; i < 20000; ++i)
        large += "Plug-in Product " + QByteArray::number(i) + " Mk2: Authorized\n";
    model().read(write("large.txt", large));
    EXPECT_FALSE(model().isWorking());
    ASSERT_TRUE(model().profile());
    EXPECT_EQ(model().profile()->licenses.size(), 20000);
    EXPECT_TRUE(model().canApply());
    // No work went to a worker: nothing comes back to the main thread.
    platform::Worker::waitForAll();
    // The queue returns how many tasks it ran. Zero shows that the model saw there was nothing to
    // classify and did not start a worker for an empty result.
    EXPECT_EQ(queue.runPending(), 0);
    EXPECT_TRUE(model().entries().isEmpty());
}

TEST_F(UADAuthorizationModelTest, WarnsOfAProfileOlderThanThirtyDays) {
    model().read(write("recent.txt", profileText, now.addDays(-29)));
    EXPECT_EQ(model().ageWarning(), "");
    // 29 days before 14 March 2025 is 13 February. The file time is 09:05 UTC and the text says
    // 10:05, so the expectation holds in a local zone one hour ahead of UTC.
    EXPECT_EQ(model().fileDateText(), QString::fromUtf8("Modifié le 13 février 2025 à 10:05"));
    model().read(write("old.txt", profileText, now.addDays(-31)));
    EXPECT_EQ(model().ageWarning(), "Ce profil a plus de 30 jours : enregistrez-en un nouveau si vous avez acheté ou "
                                    "essayé des plugins depuis.");
    // Measured from the fixed clock: a file exactly 30 days old is still fresh, one second more
    // makes it stale.
    EXPECT_TRUE(model().isStale(now.addDays(-30).addSecs(-1)));
    EXPECT_FALSE(model().isStale(now.addDays(-30)));
}

TEST_F(UADAuthorizationModelTest, WithoutUniversalAudioPlugInsTheFourGroupsAreEmptyAndApplyingStillWorks) {
    library.setScannedPlugins({AudioPlugin{.id = "x", .name = "Other", .manufacturer = "Acme", .keyOverride = "x"}});
    model().read(write("profile.txt", "UAD-2 Plug-in Authorizations\nNeve 1084: Authorized\n"));
    EXPECT_EQ(model().summary(), "1 licence lue : 1 autorisée, 0 en démo, 0 non autorisée — 0 plugin UAD installé.");
    // The groups are returned even when they are empty, and their counts then read "0" while the
    // corrected text is left out. Zero takes the French singular, as in "0 plugin" and "0 sera
    // masqué".
    const auto groups = model().groups();
    ASSERT_EQ(groups.size(), 4);
    for (const auto& group : groups) {
        EXPECT_EQ(group.countText, "0");
        EXPECT_EQ(group.correctedText, "");
    }
    EXPECT_EQ(model().footerCount(), QString::fromUtf8("0 sera masqué"));
    int dismissed = 0;
    QObject::connect(&model(), &UADAuthorizationModel::dismissRequested, [&] { ++dismissed; });
    // With no entry at all, applying still saves the profile, shows the toast and asks once for
    // the dismissal.
    model().apply();
    EXPECT_EQ(toasts.model().message(), QString::fromUtf8("Profil UAD appliqué : 0 plugin UAD masqué."));
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(uad.savedProfile());
}

TEST_F(UADAuthorizationModelTest, UntickingALinkedMonoUnticksItsStereoRowAndItsSiblings) {
    AudioPlugin mono = plugin("mono", "Pultec EQP-1A (m)");
    mono.visualKeyOverride = "stereo";
    // The trailing space gives the second mono a name of its own, which fixes its place after the
    // first one in the sorted list. Both are linked to the stereo card by its key.
    AudioPlugin mono2 = plugin("mono2", "Pultec EQP-1A (m) ");
    mono2.visualKeyOverride = "stereo";
    library.setScannedPlugins({mono, plugin("stereo", "Pultec EQP-1A"), mono2, plugin("n", "Neve 1073 Preamp")});
    model().read(write("profile.txt", profileText));
    settle();
    // The indices used below rest on this order: 0 is Neve, 1 the stereo card, 2 and 3 its monos.
    ASSERT_EQ(names(), (QStringList{"Neve 1073 Preamp", "Pultec EQP-1A", "Pultec EQP-1A (m)", "Pultec EQP-1A (m) "}));

    // Row 2 is a mono, yet the change goes to the whole linked set, since the three cards share
    // one licence.
    model().setVisible(false, 2);
    for (int i : {1, 2, 3})
        EXPECT_FALSE(model().entries()[i].visible) << i;
    EXPECT_FALSE(model().entries()[0].visible); // hidden by its verdict, and not linked
    EXPECT_EQ(UADAuthorizationModel::badge(model().entries()[1]), QString::fromUtf8("corrigé : masqué"));
    // Only the stereo row wears the badge, while the group's corrected text counts all three rows.
    EXPECT_EQ(UADAuthorizationModel::badge(model().entries()[2]), "");
    const auto authorised = model().groups()[0];
    EXPECT_EQ(authorised.indices, (QList<int>{1, 2, 3}));
    EXPECT_EQ(authorised.correctedText, QString::fromUtf8("3 corrigés"));
    // The three rows just unticked and Neve, which its verdict already hides, make 4.
    EXPECT_EQ(model().footerCount(), QString::fromUtf8("4 seront masqués"));
    EXPECT_EQ(
        UADAuthorizationModel::explanation(model().entries()[2]),
        QString::fromUtf8("(m) → même licence que « Pultec EQP-1A » : Pultec Passive EQ Collection — Authorized"));

    // Ticking the stereo card brings back what the verdict gives, so the correction disappears
    // instead of staying as a forced "visible".
    model().setVisible(true, 1);
    EXPECT_TRUE(model().entries()[3].visible);
    EXPECT_EQ(model().groups()[0].correctedText, "");
    EXPECT_EQ(UADAuthorizationModel::badge(model().entries()[1]), "");

    // Closing without applying stores nothing; the switch is the store's at once.
    model().setVisible(false, 1);
    model().setAutoReapply(false);
    EXPECT_TRUE(uad.corrections().isEmpty());
    EXPECT_FALSE(uad.autoReapply());
    EXPECT_TRUE(hidden.uadProfilePlugins().isEmpty());
}

TEST_F(UADAuthorizationModelTest, ExplainsEachRow) {
    using Result = UADLicenseMatcher::Result;
    const UADLicense license{"Pultec Passive EQ Collection", "Authorized"};
    // Each entry holds the plug-in, its result, its visibility, then the key and name of its
    // stereo card. The third value of a result adds "(table explicite)". A default result has no
    // licence, and the last case shows its wording for a linked mono.
    const std::pair<UADAuthorizationStore::Entry, const char*> cases[] = {
        {{plugin("a", "A"), Result{Verdict::authorized, license, true, {}}, true, {}, {}},
         "Pultec Passive EQ Collection — Authorized (table explicite)"},
        {{plugin("a", "A"), Result{Verdict::authorized, license, false, {}}, true, {}, {}},
         "Pultec Passive EQ Collection — Authorized"},
        {{plugin("a", "A"), Result{Verdict::nativeUnverified, {}, false, {}}, true, {}, {}},
         "Aucune licence UAD-2 dans le profil (produit UADx uniquement ?)"},
        {{plugin("a", "A"), Result{}, true, {}, {}}, "Aucune licence correspondante dans le profil"},
        {{plugin("a", "A (m)"), Result{}, true, "s", "A"}, "(m) → même licence que « A » : aucune licence"},
    };
    for (const auto& [entry, text] : cases)
        EXPECT_EQ(UADAuthorizationModel::explanation(entry), QString::fromUtf8(text));
}

TEST_F(UADAuthorizationModelTest, ChoosesAPlainTextFileFromTheDesktop) {
    // No answer is queued, so the panel acts as if it were cancelled: the request is recorded and
    // no file gets selected.
    model().chooseFile();
    ASSERT_EQ(prompter.openPanels.size(), 1u);
    const auto& request = prompter.openPanels.front();
    EXPECT_EQ(request.title, QString::fromUtf8("Profil système UAD"));
    EXPECT_EQ(request.message,
              QString::fromUtf8("Choisissez le fichier enregistré par « Save Detailed System Profile »."));
    EXPECT_EQ(request.directory, desktop.path());
    EXPECT_EQ(request.allowedSuffixes, QStringList{"txt"});
    EXPECT_FALSE(request.allowsMultipleSelection);
    EXPECT_FALSE(model().fileURL());

    const QString path = write("chosen.txt", profileText);
    prompter.openAnswers.push_back(QStringList{path});
    // The queued answer is read within the call. The library is empty, so there is no
    // classification to wait for.
    model().chooseFile();
    EXPECT_EQ(model().fileURL(), path);
    EXPECT_TRUE(model().profile());
}

} // namespace
