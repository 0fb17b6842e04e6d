/*
 * Checks which pictures a clear picks and what confirming it does to files, capture marks, journal
 * and toasts. The first fixture only computes selections: it hands the store a set of existing
 * keys and writes no image. The second saves real PNGs under a temporary data folder, then calls
 * start(), whose store finds them there. A test queues the prompter's answer before the call that
 * asks, then compares the question, the files left, the Trash and the marks. Underneath is one
 * idea: a picture is filed under a visual key, which several plugins can share, so erasing one
 * plugin's picture can touch another's.
 */
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/library/PluginListKeys.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/RefusedFolder.h"
#include "tests/support/core/InsertionCenterHarness.h"
#include "tests/support/core/LibraryStores.h"
#include "tests/support/core/PluginFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace orvane {
namespace {

using testing::PluginFixture;
using Service = VisualCaptureService;

// No files are involved here: what exists is whatever setExisting() was told, so the expected sets
// follow from the constructor alone.
class CaptureClearingTest : public ::testing::Test {
protected:
    // The body runs once the members below are built, so it can still change the plugins declared
    // last. hiddenVST takes glowAU's component key as its picture key, which makes the two share
    // one picture. Five pictures then exist: glowAU's, the native device's, the overridden one,
    // other's, and one whose key belongs to no plugin of the fixture.
    CaptureClearingTest() {
        native.isNativeDAWPlugin = true;
        hiddenVST.visualKeyOverride = glowAU.componentKey();
        overridden.visualKeyOverride = QStringLiteral("picture-of-wide");
        thumbnails.setExisting({glowAU.componentKey(), native.visualKey(), QStringLiteral("picture-of-wide"),
                                QStringLiteral("uninstalled-key"), other.componentKey()});
    }

    testing::InsertionCenterHarness h;
    testing::LibraryStores stores;
    ThumbnailStore thumbnails{h.defaults, h.queue};
    // The service gets addresses of the members above, so it has to be declared after them;
    // members are destroyed in reverse order, which makes it go before what it points to.
    Service service{{.defaults = &h.defaults,
                     .journal = &h.center,
                     .thumbnails = &thumbnails,
                     .favorites = &stores.favorites,
                     .variants = &stores.variants,
                     .prompter = &h.prompter}};

    AudioPlugin glowAU = PluginFixture::au("Glow", "Acme");
    AudioPlugin hiddenVST = PluginFixture::vst3("Glow", "Acme");
    AudioPlugin overridden = PluginFixture::vst3("Wide", "Acme");
    AudioPlugin native = PluginFixture::au("Channel EQ", "Apple");
    AudioPlugin other = PluginFixture::au("Echo", "Other");
};

TEST_F(CaptureClearingTest, PicturesAreChosenAndProtectedByTheirPictureKey) {
    const QList<AudioPlugin> visible{glowAU, overridden, native, other};
    // With false, native devices are included. Of the five existing pictures glowAU's drops out,
    // because the hidden VST uses it too, and four remain. One of these, uninstalled-key, matches
    // no plugin in either list and counts as the single orphan.
    const Service::ClearSelection all = service.clearSelection(false, visible, {hiddenVST});
    EXPECT_EQ(all.keys, (QSet<QString>{QStringLiteral("picture-of-wide"), native.visualKey(), other.componentKey(),
                                       QStringLiteral("uninstalled-key")}));
    EXPECT_EQ(all.orphans, 1);
    EXPECT_EQ(all.keptHidden, 1);
    // The hidden plugin is named by its own component key, although its picture is filed under
    // glowAU's. The two kinds of key must not be swapped: one finds the picture, the other
    // identifies the plugin.
    EXPECT_EQ(all.hiddenKeys, QSet<QString>{hiddenVST.componentKey()});

    // With true, the native device's picture leaves the selection, while the orphan stays in
    // because nothing ties it to a native device.
    const Service::ClearSelection others = service.clearSelection(true, visible, {hiddenVST});
    EXPECT_FALSE(others.keys.contains(native.visualKey()));
    EXPECT_TRUE(others.keys.contains(QStringLiteral("uninstalled-key")));
}

TEST_F(CaptureClearingTest, ListsWithKnownKeysSelectTheSamePictures) {
    // These lists are passed without their keys having been worked out beforehand, which gives the
    // reference result for the comparison below.
    const QList<AudioPlugin> plain{glowAU, overridden, native, other};
    const Service::ClearSelection all = service.clearSelection(false, plain, {hiddenVST});
    const Service::ClearSelection others = service.clearSelection(true, plain, {hiddenVST});

    // Lists of their own, so the keys are known for these and not for the ones above.
    const QList<AudioPlugin> visible{other, native, overridden, glowAU};
    const QList<AudioPlugin> hidden{hiddenVST};
    // After of(), known() finds an entry for the list. The assertion that follows matters: without
    // it the comparison could pass while taking the same path as the reference calls. The list is
    // also in another order than the reference, so the result must not depend on order.
    const auto visibleKeys = PluginListKeys::of(visible);
    const auto hiddenKeys = PluginListKeys::of(hidden);
    ASSERT_NE(PluginListKeys::known(visible), nullptr);
    // One call gives both variants: all matches clearSelection(false, ...) and otherMakers matches
    // clearSelection(true, ...). Whole selections are compared, not just their key sets.
    const Service::ClearSelections both = service.clearSelections(visible, hidden);
    EXPECT_EQ(both.all, all);
    EXPECT_EQ(both.otherMakers, others);
}

TEST_F(CaptureClearingTest, AManufacturersPicturesLeaveOutThoseOthersUse) {
    // Three visible plugins are from Acme, yet one key comes back. This one borrows the picture of
    // a plugin from another maker, and glowAU's picture is also used by the hidden VST, so only
    // picture-of-wide belongs to visible Acme plugins alone.
    AudioPlugin sharing = PluginFixture::au("Echo clone", "Acme");
    sharing.visualKeyOverride = other.componentKey();
    EXPECT_EQ(service.manufacturerVisualKeys(QStringLiteral("Acme"), {glowAU, overridden, sharing, other}, {hiddenVST}),
              QSet<QString>{QStringLiteral("picture-of-wide")});
}

TEST(KeptHiddenTextTest, CountsFamiliesAndKeptPictures) {
    // Each number takes its own singular or plural, hence the rows 1 and 1, then 3 and 2. No
    // hidden family means no text even if pictures were kept, and zero kept pictures drops the
    // part after the colon.
    const struct {
        int families;
        int kept;
        std::optional<QString> text;
    } cases[] = {
        {0, 3, std::nullopt},
        {1, 0, QStringLiteral("1 plugin masqué non concerné")},
        {1, 1, QStringLiteral("1 plugin masqué non concerné : 1 visuel conservé")},
        {3, 2, QStringLiteral("3 plugins masqués non concernés : 2 visuels conservés")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Service::keptHiddenText(c.families, c.kept), c.text) << c.families << " " << c.kept;
}

// Real pictures in a temporary Application Support, with the Trash beside them.
class CaptureTrashTest : public ::testing::Test {
protected:
    using Line = std::pair<LogLevel, QString>;

    // The old XDG_DATA_HOME is read in the initializer list, before the body overwrites it; the
    // destructor needs that value.
    CaptureTrashTest() : previousDataHome(qgetenv("XDG_DATA_HOME")) {
        // The expected French texts quote both names: the display name in the question and the
        // short one in the label held by via.
        h.driver->answers.displayName = QStringLiteral("Logic Pro");
        h.driver->answers.shortName = QStringLiteral("Logic");
        paths.applicationSupport = dir.filePath(QStringLiteral("data"));
        // On freedesktop systems the home Trash lies under XDG_DATA_HOME. Pointing it at the
        // temporary folder keeps trashed pictures out of the user's real Trash and lets inTrash()
        // look for them.
        qputenv("XDG_DATA_HOME", paths.applicationSupport.toUtf8());
        // Lets a test that gives up root's rights still reach its files.
        QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ReadOther | QFile::ExeOther);
        // The private folder and the shared one are both created up front, so a store can be
        // started with either setting of start().
        own = paths.applicationSupport + QStringLiteral("/LogicOrvane/Thumbnails/");
        QDir().mkpath(own);
        QDir().mkpath(paths.applicationSupport + QStringLiteral("/OrvaneShared/Thumbnails/"));
    }
    // The environment belongs to the whole process, so later tests would otherwise inherit a
    // deleted folder. A variable that was unset comes back empty, which the XDG specification
    // treats as unset.
    ~CaptureTrashTest() override { qputenv("XDG_DATA_HOME", previousDataHome); }

    // The store sees the pictures written before this.
    Service& start(bool sharedFolder = false) {
        // The setting goes in before the store and service are built, so both start under it.
        // Another call replaces both objects, but the harness with its defaults, journal and
        // prompter carries on, which is why a test that loops has to allow for older entries.
        h.defaults.set(QStringLiteral("sharedVisualsMerged"), sharedFolder);
        thumbnails = std::make_unique<ThumbnailStore>(h.defaults, h.queue);
        thumbnails->start();
        service = std::make_unique<Service>(Service::Collaborators{.defaults = &h.defaults,
                                                                   .journal = &h.center,
                                                                   .thumbnails = thumbnails.get(),
                                                                   .favorites = &stores.favorites,
                                                                   .variants = &stores.variants,
                                                                   .prompter = &h.prompter,
                                                                   .bundle = &bundle,
                                                                   .queue = &h.queue});
        return *service;
    }
    // Saves a small PNG under the escaped key, the file name the store uses. Call it before
    // start(). A failed ASSERT leaves only this helper, not the test that called it.
    void picture(const QString& key) {
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::green);
        ASSERT_TRUE(image.save(own + ThumbnailStore::escapedKey(key) + QStringLiteral(".png")));
    }
    // The freedesktop Trash keeps the moved files in its files folder, so this finds a picture
    // that was moved under its own name and not simply deleted.
    bool inTrash(const QString& key) const {
        return QFile::exists(paths.applicationSupport + QStringLiteral("/Trash/files/") +
                             ThumbnailStore::escapedKey(key) + QStringLiteral(".png"));
    }
    // Reduces entries to level and text, so a test can compare the whole journal at once and
    // notice a surplus line as well as a missing one.
    QList<Line> journal() const {
        QList<Line> lines;
        for (const InsertionLogEntry& entry : h.center.entries())
            lines.append({entry.level, entry.message});
        return lines;
    }
    // Queues the reply to the next alert and so must come before the call that asks. The button is
    // an index into the alert's buttons: in the clear question 0 moves to the Trash and 1 cancels.
    // ticked is the state of the checkbox.
    void answer(int button, bool ticked) { h.prompter.alertAnswers.push_back({button, ticked, {}}); }

    QTemporaryDir dir;
    QByteArray previousDataHome;
    platform::AppPaths paths;
    // Declared after paths so that the scope ends before the object it was given is destroyed.
    platform::SharedInstance<platform::AppPaths>::Scope pathsScope{paths};
    testing::InsertionCenterHarness h;
    testing::LibraryStores stores;
    platform::MainBundle bundle;
    QString own;
    // Both pointers are null until start(). The service is declared second and is therefore
    // destroyed first, while the store it points to still exists.
    std::unique_ptr<ThumbnailStore> thumbnails;
    std::unique_ptr<Service> service;

    AudioPlugin glow = PluginFixture::au("Glow", "Acme");
    AudioPlugin wide = PluginFixture::au("Wide", "Acme");
    AudioPlugin echo = PluginFixture::au("Echo", "Other");
    AudioPlugin secret = PluginFixture::au("Secret", "Acme");
    // Matches no plugin of the fixture, which makes its picture count as one of an uninstalled
    // plugin.
    const QString orphan = QStringLiteral("aufx-gone-Orph");
    const QString via = QStringLiteral("« à capturer via Logic »");
};

TEST_F(CaptureTrashTest, ClearingAllAsksThenTrashesReportsAndResetsAllButHiddenMarks) {
    // Four pictures exist and wide has none. The clear takes glow's, echo's and the orphan's,
    // hence the 3 in the title; secret's is kept because that plugin is passed as hidden.
    for (const QString& key : {glow.componentKey(), echo.componentKey(), secret.componentKey(), orphan})
        picture(key);
    h.defaults.set(Service::dawFallbackKeysKey, QStringList{echo.componentKey()});
    // Of these three failure marks two are reset: glow's and the one whose key belongs to no
    // listed plugin. secret's stays since the plugin is hidden. echo carries both a DAW mark and a
    // crash mark, reported as one mark removed, including one crash.
    h.defaults.set(Service::failedKeysKey, QStringList{glow.componentKey(), secret.componentKey(), "aufx-else-Else"});
    h.defaults.set(Service::crashedKeysKey, QStringList{echo.componentKey()});
    start();
    answer(0, true);

    service->confirmClearVisuals(false, {glow, wide, echo}, {secret});
    ASSERT_EQ(h.prompter.alerts.size(), 1u);
    const platform::AlertRequest& alert = h.prompter.alerts[0];
    EXPECT_EQ(alert.title, QStringLiteral("Effacer les 3 visuels ?"));
    EXPECT_EQ(alert.text, QStringLiteral("Les visuels de tous les plugins visibles, plugins natifs de Logic Pro "
                                         "compris, sont effacés. Dont 1 visuel de plugins désinstallés. 1 plugin "
                                         "masqué non concerné : 1 visuel conservé. Ils seront placés dans la "
                                         "Corbeille."));
    EXPECT_EQ(alert.buttons, (QStringList{QStringLiteral("Placer dans la Corbeille"), QStringLiteral("Annuler")}));
    EXPECT_EQ(alert.destructiveButton, 0);
    EXPECT_EQ(alert.checkboxTitle, QStringLiteral("Réinitialiser aussi les plugins marqués en échec ou ") + via);
    EXPECT_TRUE(alert.checkboxChecked);

    // A picture must have arrived in the Trash and also have left the store's set, so files and
    // store are checked separately.
    for (const QString& key : {glow.componentKey(), echo.componentKey(), orphan})
        EXPECT_TRUE(inTrash(key)) << key.toStdString();
    EXPECT_EQ(thumbnails->existing(), QSet<QString>{secret.componentKey()});
    // The result for the pictures comes first and the one for the marks second. The second line is
    // there because the box was ticked.
    EXPECT_EQ(journal(),
              (QList<Line>{{LogLevel::success, QStringLiteral("Visuels (tous) : 3 visuels placés dans la Corbeille — 1 "
                                                              "plugin masqué non concerné : 1 visuel conservé.")},
                           {LogLevel::info, QStringLiteral("2 plugins en échec de capture réinitialisés, 1 marquage %1 "
                                                           "retiré (dont 1 plantage) : un nouveau scan les retentera.")
                                                .arg(via)}}));
    EXPECT_EQ(h.toasts.back(),
              (testing::InsertionCenterHarness::Toast{
                  ToastStyle::success,
                  QStringLiteral("3 visuels placés dans la Corbeille (1 plugin masqué non concerné : 1 visuel "
                                 "conservé).")}));
    EXPECT_EQ(service->failedKeys(), QSet<QString>{secret.componentKey()});
    EXPECT_TRUE(service->dawFallbackKeys().isEmpty());
    EXPECT_TRUE(service->crashedKeys().isEmpty());
    // The defaults are read as well as the service, since a reset that reached only the object in
    // memory would be undone at the next launch.
    EXPECT_EQ(h.defaults.stringArray(Service::failedKeysKey), QStringList{secret.componentKey()});
    EXPECT_TRUE(h.defaults.stringArray(Service::crashedKeysKey).isEmpty());
}

// The aufx keys count as pictures in the common folder and the logic keys do not. With five keys
// of which three are aufx, the question says 3 of these pictures; when the whole selection is
// shared it says these 2, or this one. Without the shared folder there is no warning at all.
TEST_F(CaptureTrashTest, TheQuestionWarnsOfPicturesSharedWithTheOtherApps) {
    const struct {
        const char* name;
        bool sharedFolder;
        QSet<QString> keys;
        QString says;
        QString reportSays;
    } cases[] = {
        {"one of another maker",
         true,
         {"aufx-a"},
         "Il sera placé dans la Corbeille.\n\nAttention : les visuels des "
         "plugins tiers sont communs à toutes les apps Orvane. Ce visuel "
         "disparaîtra aussi ",
         "(dont 1 du dossier commun"},
        {"two of other makers", true, {"aufx-a", "aufx-b"}, "Ces 2 visuels disparaîtront aussi ", "(dont 2 du"},
        {"three of five",
         true,
         {"aufx-a", "aufx-b", "aufx-c", "logic-d", "logic-e"},
         "Ils seront placés dans la Corbeille.\n\nAttention : les visuels des plugins tiers sont communs à toutes les "
         "apps Orvane. 3 de ces visuels disparaîtront aussi ",
         "dans la Corbeille (dont 3 du dossier commun, aussi effacés des autres apps)."},
        {"only native ones", true, {"logic-d", "logic-e"}, "", ""},
        {"the private folder", false, {"aufx-a", "aufx-b"}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.sharedFolder);
        // Alerts are cleared so that index 0 is this case's question. The journal is not cleared,
        // so first remembers where this case's lines begin.
        h.prompter.alerts.clear();
        const size_t first = h.center.entries().size();
        answer(0, false);
        // Goes straight to the step that asks and erases, with made-up keys for which no file was
        // written. Only the wording of the question and the report matters here.
        service->clearVisuals(c.keys, QStringLiteral("Effacer ?"), QStringLiteral("Explication. "),
                              QStringLiteral("(tous)"), std::nullopt, {});
        ASSERT_EQ(h.prompter.alerts.size(), 1u);
        const QString& text = h.prompter.alerts[0].text;
        // Guards the index on the next line: if the clear had logged nothing, entries()[first]
        // would be past the end.
        ASSERT_GT(h.center.entries().size(), first);
        const QString& report = h.center.entries()[first].message;
        if (c.says.isEmpty()) {
            EXPECT_FALSE(text.contains(QStringLiteral("Attention"))) << text.toStdString();
            EXPECT_FALSE(report.contains(QStringLiteral("(dont"))) << report.toStdString();
        } else {
            EXPECT_TRUE(text.contains(c.says)) << text.toStdString();
            EXPECT_TRUE(report.contains(c.reportSays)) << report.toStdString();
        }
    }
}

TEST_F(CaptureTrashTest, NothingChangesWhileACaptureRunsOrWhenCancelled) {
    picture(glow.componentKey());
    h.defaults.set(Service::failedKeysKey, QStringList{glow.componentKey()});
    start();

    // Stands in for a capture in progress. The refusal has to come before the question, so no
    // answer is queued and no alert may appear.
    service->setRunning(true);
    service->confirmClearVisuals(false, {glow}, {});
    EXPECT_TRUE(h.prompter.alerts.empty());
    const QString refusal = QStringLiteral("Une capture est en cours : effacement des visuels impossible.");
    EXPECT_EQ(journal(), (QList<Line>{{LogLevel::warning, refusal}}));
    EXPECT_EQ(service->lastMessage(), refusal);
    service->setRunning(false);

    // Nothing of the manufacturer's has a picture: no question at all.
    service->confirmClearManufacturerVisuals(QStringLiteral("Other"), {glow, wide}, {});
    EXPECT_TRUE(h.prompter.alerts.empty());

    // Cancelling with the box ticked must also leave the marks alone. The journal still holds one
    // line, the earlier refusal.
    answer(1, true);
    service->confirmClearVisuals(false, {glow}, {});
    EXPECT_EQ(h.prompter.alerts.size(), 1u);
    EXPECT_EQ(h.prompter.alerts[0].title, QStringLiteral("Effacer 1 visuel ?"));
    EXPECT_EQ(journal().size(), 1);
    EXPECT_EQ(thumbnails->existing(), QSet<QString>{glow.componentKey()});
    EXPECT_EQ(service->failedKeys(), QSet<QString>{glow.componentKey()});
}

TEST_F(CaptureTrashTest, AManufacturersResetForgetsOnlyItsVisiblePluginsMarks) {
    for (const QString& key : {glow.componentKey(), echo.componentKey(), secret.componentKey()})
        picture(key);
    h.defaults.set(Service::failedKeysKey,
                   QStringList{glow.componentKey(), echo.componentKey(), secret.componentKey()});
    start();
    // wide has no picture but does carry a mark. It is reset all the same, so the reset follows
    // the maker's visible plugins and not the pictures erased.
    service->markForDAWCapture(wide);
    answer(0, true);

    // Among the Acme plugins only glow is both visible and pictured, hence 1 picture. echo keeps
    // its picture and mark as another maker's plugin, secret as a hidden one.
    service->confirmClearManufacturerVisuals(QStringLiteral("Acme"), {glow, wide, echo}, {secret});
    ASSERT_EQ(h.prompter.alerts.size(), 1u);
    EXPECT_EQ(h.prompter.alerts[0].title, QStringLiteral("Effacer 1 visuel d'Acme ?"));
    EXPECT_EQ(h.prompter.alerts[0].text,
              QStringLiteral("Seuls les visuels des plugins visibles d'Acme sont effacés ; ceux des autres fabricants "
                             "sont conservés. 1 plugin masqué non concerné : 1 visuel conservé. Il sera placé dans la "
                             "Corbeille."));
    EXPECT_EQ(thumbnails->existing(), (QSet<QString>{echo.componentKey(), secret.componentKey()}));
    EXPECT_EQ(journal(),
              (QList<Line>{{LogLevel::success, QStringLiteral("Visuels d'Acme : 1 visuel placé dans la Corbeille — 1 "
                                                              "plugin masqué non concerné : 1 visuel conservé.")},
                           {LogLevel::info, QStringLiteral("1 plugin en échec de capture réinitialisé, 1 marquage %1 "
                                                           "retiré : un nouveau scan les retentera.")
                                                .arg(via)}}));
    EXPECT_EQ(service->failedKeys(), (QSet<QString>{echo.componentKey(), secret.componentKey()}));
    EXPECT_TRUE(service->dawFallbackKeys().isEmpty());
}

TEST_F(CaptureTrashTest, ARefusedMoveIsAWarningWithItsLineAndAnUntickedBoxKeepsTheMarks) {
    picture(glow.componentKey());
    h.defaults.set(Service::failedKeysKey, QStringList{glow.componentKey(), echo.componentKey()});
    // A Trash open to everyone, so the refused folder is what stops the move.
    for (const char* folder : {"/Trash", "/Trash/files", "/Trash/info"}) {
        // mkpath() creates folders under the process umask, so chmod() afterwards sets the exact
        // rights. Both subfolders are needed because a freedesktop Trash stores the file in one
        // and its record in the other.
        ASSERT_TRUE(QDir().mkpath(paths.applicationSupport + folder));
        ::chmod(QFile::encodeName(paths.applicationSupport + folder).constData(), 0777);
    }
    start();
    service->markForDAWCapture(wide);
    answer(0, false);
    {
        // Moving a file out of a folder needs write access to that folder. The refusal lasts only
        // for this block, so the checks and the removal of the temporary folder run with normal
        // rights. Where the rights can't be given up the move would succeed, so the test is
        // skipped.
        platform::RefusedFolder refusal(own);
        if (!refusal.isActive())
            GTEST_SKIP() << "this process cannot give up its rights to write";
        service->confirmClearVisuals(false, {glow}, {});
    }
    const QList<Line> lines = journal();
    // Three lines in order: the summary with its failure count, an indented line for the file that
    // failed, and the marks that were kept. Of the second only the start is compared.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], (Line{LogLevel::warning, QStringLiteral("Visuels (tous) : 0 visuel placé dans la Corbeille, 1 "
                                                                "échec.")}));
    EXPECT_EQ(lines[1].first, LogLevel::error);
    EXPECT_TRUE(lines[1].second.startsWith(QStringLiteral("  ") + ThumbnailStore::escapedKey(glow.componentKey()) +
                                           QStringLiteral(".png : ")))
        << lines[1].second.toStdString();
    // The count covers the marks of the whole service: echo's failure is included although only
    // glow was passed to the clear.
    EXPECT_EQ(lines[2],
              (Line{LogLevel::info, QStringLiteral("Marquages conservés : 2 plugins en échec, 1 %1.").arg(via)}));
    EXPECT_EQ(h.toasts.back().style, ToastStyle::warning);
    EXPECT_EQ(service->failedKeys().size(), 2);
    EXPECT_EQ(service->dawFallbackKeys(), QSet<QString>{wide.componentKey()});
}

TEST_F(CaptureTrashTest, AnImportedImageBecomesThePictureOfItsVisualKey) {
    start();
    const QString good = dir.filePath(QStringLiteral("good.png"));
    ASSERT_TRUE(QImage(16, 8, QImage::Format_RGB32).save(good));
    const QString bad = dir.filePath(QStringLiteral("bad.png"));
    QFile text(bad);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    // Shows Wide's name but uses glow's picture key, so the test can tell the name in the messages
    // from the key the image is stored under.
    AudioPlugin shared = wide;
    shared.visualKeyOverride = glow.componentKey();

    // Imports one file and returns how many journal lines that added. The import finishes through
    // the queue, so the lambda turns it until a line appears, for a failure as for a success. A
    // cancelled panel logs nothing, so there is nothing to wait for.
    const auto choose = [&](const std::optional<QStringList>& answer, const AudioPlugin& plugin) {
        h.prompter.openAnswers.push_back(answer);
        const size_t before = h.center.entries().size();
        service->chooseImage(plugin);
        if (answer) {
            EXPECT_TRUE(h.queue.runUntil([&] { return h.center.entries().size() > before; }));
        }
        return h.center.entries().size() - before;
    };
    EXPECT_EQ(choose(std::nullopt, shared), 0u);
    ASSERT_EQ(h.prompter.openPanels.size(), 1u);
    EXPECT_EQ(h.prompter.openPanels[0].message, QStringLiteral("Choisissez une image pour « Wide »"));
    EXPECT_TRUE(h.prompter.openPanels[0].allowedSuffixes.contains(QStringLiteral("png")));
    EXPECT_FALSE(h.prompter.openPanels[0].allowsMultipleSelection);

    // The suffix is acceptable but the content can't be decoded, so the failure shows up while
    // reading the image and no picture may be stored.
    EXPECT_EQ(choose(QStringList{bad}, shared), 1u);
    EXPECT_EQ(h.center.entries().back().level, LogLevel::error);
    EXPECT_TRUE(h.center.entries().back().message.startsWith(QStringLiteral("Import : ")));
    EXPECT_TRUE(thumbnails->existing().isEmpty());

    EXPECT_EQ(choose(QStringList{good}, shared), 1u);
    EXPECT_EQ(journal().back(), (Line{LogLevel::success, QStringLiteral("Image importée pour « Wide ».")}));
    // The store's set may change later than the journal line that choose() waited for, hence a
    // second wait. The key is glow's, not wide's.
    EXPECT_TRUE(h.queue.runUntil([&] { return thumbnails->existing().contains(glow.componentKey()); }));
    EXPECT_TRUE(h.toasts.isEmpty());
}

} // namespace
} // namespace orvane
