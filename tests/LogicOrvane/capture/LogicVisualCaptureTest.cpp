// The capture inside Logic as the core meets it: the selection and its order on small libraries
// with a real picture store in a temporary folder, the unavailable marks, the request lines, a
// sibling variant's picture reused, and the photograph of a window open in the simulated Logic,
// in process and as its program on an X server of the test's own.
#include "LogicOrvane/capture/LogicVisualCapture.h"
#include "tests/LogicOrvane/capture/LogicCaptureWorld.h"
#include "tests/LogicOrvane/capture/LogicOnScreen.h"

#include "LogicOrvane/LogicDAWDriver.h"
#include "LogicOrvane/capture/LogicWindowFinder.h"
#include "LogicOrvane/driver/LogicNativeCatalog.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/cards/PluginContextMenu.h"
#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/model/CaptureError.h"
#include "OrvaneCore/model/InsertionRequest.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/CaptureActivity.h"
#include "platform/AppPaths.h"
#include "platform/MainBundle.h"
#include "platform/SharedInstance.h"
#include "platform/SystemClock.h"
#include "platform/Worker.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeClipboard.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "platform/fakes/FakeWindowList.h"
#include "sim/logic/LogicPainter.h"
#include "sim/logic/LogicScreen.h"
#include "sim/logic/SimulatedLogic.h"
#include "tests/LogicOrvane/driver/LogicProgram.h"
#include "tests/platform/WaitFor.h"
#include "tests/support/core/InsertionCenterHarness.h"
#include "tests/support/core/LibraryStores.h"
#include "tests/support/core/PluginFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace orvane::logic {
namespace {

using orvane::testing::PluginFixture;
using platform::BundleFixture;

constexpr qint64 logicPid = 6120;
const QString logic10 = QStringLiteral("com.apple.logic10");

// Type and name both go into the identifier, so two built-in plug-ins of one name but different
// types stay distinct.
AudioPlugin native(const QString& name, PluginType type = PluginType::effect) {
    return AudioPlugin{.id = QStringLiteral("logic-native:%1:%2").arg(type.rawValue(), name),
                       .name = name,
                       .manufacturer = QStringLiteral("Logic Pro"),
                       .detectedType = type,
                       .location = PluginLocation::dawNative,
                       .isNativeDAWPlugin = true};
}

AudioPlugin au(const QString& name, PluginType type = PluginType::effect) {
    return PluginFixture::au(name, QStringLiteral("Acme")).type(type);
}

QStringList names(const QList<AudioPlugin>& plugins) {
    QStringList result;
    for (const AudioPlugin& plugin : plugins)
        result << plugin.name;
    return result;
}

QImage filled(const QColor& colour, QSize size = QSize(40, 30)) {
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled, so a test that compares colours
    // depends on this step.
    image.fill(colour);
    return image;
}

// The selection and request tests run on this fixture alone, with the batch runner replaced by a
// recorder. The two fixtures derived from it add a Logic whose window can be photographed, in
// process or as a program.
class LogicVisualCaptureTest : public ::testing::Test, protected orvane::logic::testing::LogicCaptureWorld {
protected:
    LogicVisualCaptureTest() { thumbnails.start(); }

    QList<AudioPlugin> selected(const QList<AudioPlugin>& natives, const QList<AudioPlugin>& others,
                                bool missingOnly = false) const {
        return capture.capturablePlugins(natives, others, missingOnly);
    }
    // An empty journal gives an empty text, so a comparison fails instead of reading past the end.
    QString lastLine() const {
        const QStringList journal = h.journal();
        return journal.isEmpty() ? QString() : journal.back();
    }
    // A registered copy of Logic at that version.
    void install(const QString& name, const QString& version) {
        const QString path = folder.filePath(name);
        ASSERT_TRUE(BundleFixture::write(path, BundleFixture::info(logic10, version, "6140")));
        // The copy is added to those already registered, so a test can install a second version
        // beside the first. The assertion above returns from this helper only, not from the test
        // that called it.
        h.workspace.registered[logic10] << path;
    }
    // Blocking work on a thread of its own while the main queue turns, as a worker runs it.
    template <typename Work> void onWorker(Work work) {
        // The store and the journal need the main queue to turn while the work goes on, so the
        // queue is run until the flag is raised. Only then is the thread joined and the remainder
        // of the queue run.
        std::atomic<bool> done = false;
        std::thread worker([&] {
            work();
            done = true;
        });
        EXPECT_TRUE(h.queue.runUntil([&] { return done.load(); }));
        worker.join();
        h.queue.runPending();
    }
    void save(const QImage& image, const AudioPlugin& plugin) {
        // Saved from a worker's thread, as a capture would do it, and finished when save()
        // returns: a test can then read the file straight away.
        onWorker([&] { thumbnails.save(image, plugin); });
    }
    std::optional<QImage> picture(const AudioPlugin& plugin) const {
        // The picture is read back from its file, so it proves more than hasThumbnail():
        // setExisting() can declare a key pictured without a file behind it.
        const auto file = thumbnails.fileURL(plugin.visualKey());
        return file ? ThumbnailStore::loadThumbnail(*file, 10000) : std::nullopt;
    }

    platform::SharedInstance<platform::ax::Accessibility>::Scope axScope{h.accessibility};
    // The finder asks through a function, so the value is read afresh when it looks for Logic's
    // process.
    std::optional<qint64> running = logicPid;
    LogicWindowFinder windows{list,   [this] { return running; }, h.accessibility, photographs, permission, h.clock,
                              h.queue};
    // The capture gets this list through a function too, so a test can fill it after the capture
    // is built and still have it used.
    QList<AudioPlugin> library;
    // One entry for each batch handed over. Nothing is captured from it: a test reads which
    // plug-ins were chosen and in what order.
    QList<QList<AudioPlugin>> runs;
    // Declared last because it refers to the finder, the library and the list of runs above.
    LogicVisualCapture capture{captureCollaborators(
        windows, [this] { return library; }, [this](const QList<AudioPlugin>& plugins) { runs.append(plugins); })};
};

TEST_F(LogicVisualCaptureTest, CapturesTheFiveTypesOfLogicsSlotsAndNamesItsCopy) {
    // The whole list of types is walked, so a type added later is expected to be refused until it
    // is named here.
    for (const PluginType type : PluginType::allCases)
        EXPECT_EQ(capture.canCapture(type), type == PluginType::instrument || type == PluginType::effect ||
                                                type == PluginType::musicEffect || type == PluginType::midiProcessor ||
                                                type == PluginType::generator)
            << PluginType(type).rawValue().toStdString();
    EXPECT_EQ(capture.symbolName(), "applelogo");
    EXPECT_TRUE(capture.helpText().startsWith("Plugins natifs (Channel EQ, ChromaVerb, Alchemy…)"));
    // Without a registered copy of Logic there is no version to give; the next lines register one
    // and ask again.
    EXPECT_EQ(capture.dawVersion(), std::nullopt);
    install("Logic Pro.app", "11.1");
    EXPECT_EQ(capture.dawVersion(), "11.1");

    // The driver built on the next line is given nothing, so it finds the capture through this
    // shared instance. The same pointer must come back, not a second capture.
    platform::SharedInstance<LogicVisualCapture>::Scope shared{capture};
    EXPECT_EQ(LogicDAWDriver().visualCapture().get(), &capture) << "the driver hands the program's one capture";
}

TEST_F(LogicVisualCaptureTest, SelectionKeepsWhatNeedsAPictureOncePerComponentKey) {
    const AudioPlugin eq = native("Channel EQ");
    const AudioPlugin verb = native("ChromaVerb");
    AudioPlugin mixer = native("Gain");
    // The override decides over the detected type: Gain was built as an effect and still leaves
    // the selection.
    mixer.typeOverride = PluginType::mixer;
    AudioPlugin failed = au("Failed");
    service.markForDAWCapture(failed);
    AudioPlugin failedVST = PluginFixture::vst3("Failed", "Acme");
    service.markForDAWCapture(failedVST);
    const AudioPlugin plain = au("Plain");
    AudioPlugin pictured = au("Pictured");
    service.markForDAWCapture(pictured);
    // The set stands in for stored files: the store now answers that these two have a picture, one
    // a built-in plug-in and the other an Audio Unit marked for capture.
    thumbnails.setExisting({verb.visualKey(), pictured.visualKey()});

    const QList<AudioPlugin> natives = {eq, verb, mixer, eq};
    // Channel EQ comes again here after appearing twice among the natives, and must still be
    // selected once. The built-in Other stays out of all four selections, since built-in plug-ins
    // are taken from the first list.
    const QList<AudioPlugin> others = {failed, failedVST, plain, pictured, eq, native("Other")};
    EXPECT_EQ(names(selected(natives, others)), QStringList({"Channel EQ", "Failed"}))
        << "a VST3 card is never inserted, a type override to mixer leaves, a built-in plug-in comes once";
    // What joins is Plain, which has neither a mark nor a picture. Pictured stays out because it
    // has a picture, and the VST3 because of its format.
    EXPECT_EQ(names(selected(natives, others, true)), QStringList({"Channel EQ", "Failed", "Plain"}))
        << "an Audio Unit without any picture joins, unmarked";

    // Including existing pictures brings back ChromaVerb and Pictured but not Plain: a third-party
    // plug-in still has to be marked, unless the batch is for missing pictures.
    service.setIncludeExisting(true);
    EXPECT_EQ(names(selected(natives, others)), QStringList({"Channel EQ", "ChromaVerb", "Failed", "Pictured"}));
    EXPECT_EQ(names(selected(natives, others, true)), QStringList({"Channel EQ", "Failed", "Plain"}))
        << "a missing-only batch never replaces a picture";
}

TEST_F(LogicVisualCaptureTest, OrderGoesBySlotThenReusableVariantsThenDrumMachineDesignerEachByName) {
    const QList<AudioPlugin> natives = {
        native("Drum Machine Designer", PluginType::instrument),
        native("Channel EQ (m->s)"),
        native("Arpeggiator", PluginType::midiProcessor),
        native("Space Designer (5.1)"),
        native("Space Designer (5->6)"),
        native("Zither", PluginType::instrument),
        native("Compressor"),
        native("Vocoder", PluginType::musicEffect),
        native("Beat (m->s)", PluginType::instrument),
        native("Alchemy", PluginType::generator),
    };
    // Instruments, music effects and generators form one group sorted by name, then come MIDI
    // processors, then effects. Among the effects, « (m->s) » and « (5->6) » go behind because a
    // sibling's picture may serve them. « (5.1) » is not such a variant, and Beat (m->s) keeps its
    // place because it is an instrument.
    const QStringList expected = {"Alchemy",
                                  "Beat (m->s)",
                                  "Vocoder",
                                  "Zither",
                                  "Arpeggiator",
                                  "Compressor",
                                  "Space Designer (5.1)",
                                  "Channel EQ (m->s)",
                                  "Space Designer (5->6)",
                                  "Drum Machine Designer"};
    EXPECT_EQ(names(selected(natives, {})), expected);

    for (qsizetype i = 0; i + 1 < natives.size(); ++i) {
        const AudioPlugin& a = natives[i];
        const AudioPlugin& b = natives[i + 1];
        // For two different plug-ins exactly one direction may be true; a comparison that answered
        // alike both ways could not be used to sort.
        EXPECT_NE(LogicVisualCapture::captureOrder(a, b), LogicVisualCapture::captureOrder(b, a))
            << a.name.toStdString() << " / " << b.name.toStdString();
        // The pairs are neighbours in the unsorted list, so they compare plug-ins from different
        // groups. Vocoder before Alchemy, for example, must give false, since Alchemy is expected
        // first.
        EXPECT_EQ(LogicVisualCapture::captureOrder(a, b), expected.indexOf(a.name) < expected.indexOf(b.name))
            << a.name.toStdString() << " / " << b.name.toStdString();
    }
}

TEST_F(LogicVisualCaptureTest, UnavailableMarksHoldForTheirLogicVersionUntilReauthorised) {
    install("Old/Logic Pro.app", "10.8");
    const AudioPlugin sculpture = native("Sculpture", PluginType::instrument);
    int changed = 0;
    QObject::connect(&capture, &DAWVisualCapture::unavailableNativeKeysChanged, [&] { ++changed; });
    capture.markNativeUnavailable(sculpture.componentKey());
    // The key is already marked, so the second call changes nothing and sends no signal: the count
    // stays at 1.
    capture.markNativeUnavailable(sculpture.componentKey());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(capture.unavailableNativeKeys(), QSet<QString>{sculpture.componentKey()});
    EXPECT_TRUE(selected({sculpture}, {}).isEmpty());

    // Sculpture is marked, so it is left out of the count of plug-ins to capture and reported on a
    // line of its own; the run receives Compressor alone.
    capture.logBatchRequest({sculpture, native("Compressor")}, {}, false, std::nullopt);
    EXPECT_EQ(h.journal().mid(h.journal().size() - 2),
              QStringList({"Capture groupée via Logic Pro demandée : 1 plugin natif sans image, 0 plugin tiers à "
                           "capturer via Logic.",
                           "1 plugin natif absent des menus de cette version de Logic : non proposé."}));
    EXPECT_EQ(names(runs.back()), QStringList({"Compressor"}));

    // A newer Logic: the mark lapses at the next request and the plug-in is proposed again.
    install("New/Logic Pro.app", "11.1");
    // Installing the newer version changes nothing by itself. The mark was made under 10.8, and it
    // is the next request that compares versions and drops it, with a second change signal.
    EXPECT_TRUE(selected({sculpture}, {}).isEmpty()) << "until the next request";
    capture.logBatchRequest({sculpture}, {}, false, std::nullopt);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(names(runs.back()), QStringList({"Sculpture"}));
    EXPECT_EQ(lastLine(), "Capture groupée via Logic Pro demandée : 1 plugin natif sans image, 0 plugin tiers à "
                          "capturer via Logic.");

    capture.markNativeUnavailable(native("Alchemy").componentKey());
    capture.markNativeUnavailable(native("Gain").componentKey());
    // No plug-in is handed in, yet the line counts two: it reports the marks in force, not those
    // among the plug-ins of this request. Sculpture's mark has lapsed and is not counted.
    capture.logBatchRequest({}, {}, false, std::nullopt);
    EXPECT_EQ(lastLine(), "2 plugins natifs absents des menus de cette version de Logic : non proposés.");
    capture.clearUnavailableMarks();
    EXPECT_TRUE(capture.unavailableNativeKeys().isEmpty());
    // The stored setting is removed, not left behind as an empty list.
    EXPECT_FALSE(h.defaults.object(LogicNativeCatalog::unavailableKeysSetting()).isValid());
    EXPECT_EQ(lastLine(), "Plugins natifs marqués indisponibles : marquage retiré, ils seront de nouveau proposés à "
                          "la capture.");
}

TEST_F(LogicVisualCaptureTest, RequestLinesCountWhatTheRunIsHanded) {
    // The names are given out of order to show that the run receives them sorted, with Plain among
    // the built-in effects by name.
    capture.logBatchRequest({native("Compressor"), native("Flanger"), native("Chorus")}, {au("Plain")}, true,
                            std::nullopt);
    EXPECT_EQ(lastLine(), "Capture groupée via Logic Pro demandée : 3 plugins natifs sans image, 1 plugin tiers à "
                          "capturer via Logic (dont 1 sans visuel, non marqué en échec).");
    EXPECT_EQ(names(runs.back()), QStringList({"Chorus", "Compressor", "Flanger", "Plain"}));
    EXPECT_EQ(capture.takePendingHiddenNote(), std::nullopt);

    AudioPlugin marked = au("Marked");
    service.markForDAWCapture(marked);
    // Three third-party plug-ins are counted, and the two without a mark are named apart. The note
    // about hidden plug-ins is repeated in the line and also kept for the run to collect.
    capture.logBatchRequest({}, {marked, au("A"), au("B")}, true, QStringLiteral("3 plugins masqués"));
    EXPECT_EQ(lastLine(), "Capture groupée via Logic Pro demandée : 0 plugin natif sans image, 3 plugins tiers à "
                          "capturer via Logic (dont 2 sans visuel, non marqués en échec) (plugins visibles uniquement "
                          "— 3 plugins masqués).");
    EXPECT_EQ(capture.takePendingHiddenNote(), "3 plugins masqués");
    // Taking the note clears it, so it cannot show up again in a later batch.
    EXPECT_EQ(capture.takePendingHiddenNote(), std::nullopt) << "taken once";

    capture.logBatchRequest({}, {}, false, std::nullopt);
    // The empty request is passed on as well: with the two before it, that makes three runs.
    ASSERT_EQ(runs.size(), 3);
    EXPECT_TRUE(runs.back().isEmpty()) << "an empty selection is refused by the run itself";

    // A batch of one goes to the run as it is, pictured or not.
    const AudioPlugin eq = native("Channel EQ");
    thumbnails.setExisting({eq.visualKey()});
    // A single plug-in bypasses the selection: Channel EQ already has a picture and would have
    // been filtered out of a batch.
    capture.startBatch(eq);
    EXPECT_EQ(runs.back(), QList<AudioPlugin>{eq});
}

TEST_F(LogicVisualCaptureTest, AReusableVariantTakesTheMostStereoSiblingsPicture) {
    const AudioPlugin mono = au("Verb (m)");
    const AudioPlugin stereo = au("Verb (s)");
    const AudioPlugin monoToStereo = au("Verb (m->s)");
    const AudioPlugin surround = au("Verb (5->6)");
    const AudioPlugin other = au("Other (s)");
    EXPECT_EQ(LogicVisualCapture::reusableVariantKind(monoToStereo), ChannelVariantKind::monoToStereo);
    EXPECT_EQ(LogicVisualCapture::reusableVariantKind(au("Verb (3->2)")), ChannelVariantKind::surround);
    // The suffix alone is not enough: the same « (m->s) » that is reusable on an effect gives none
    // on an instrument.
    EXPECT_EQ(LogicVisualCapture::reusableVariantKind(au("Verb (m->s)", PluginType::instrument)),
              ChannelVariantKind::none)
        << "only an audio effect";
    EXPECT_EQ(LogicVisualCapture::reusableVariantKind(mono), ChannelVariantKind::none);

    // The mono sibling stands before the stereo one in the library, so the choice of stereo
    // further down cannot come from the order of the list.
    library = {other, monoToStereo, mono, surround, stereo};
    EXPECT_EQ(capture.variantWithVisual(monoToStereo), std::nullopt) << "no sibling pictured";
    // Three keys are pictured, but Other belongs to another family and the third is the plug-in
    // itself, so the mono sibling is the one left.
    thumbnails.setExisting({mono.visualKey(), other.visualKey(), monoToStereo.visualKey()});
    EXPECT_EQ(capture.variantWithVisual(monoToStereo), mono);
    // With both siblings pictured, stereo is preferred to mono.
    thumbnails.setExisting({mono.visualKey(), stereo.visualKey()});
    EXPECT_EQ(capture.variantWithVisual(monoToStereo), stereo);

    AudioPlugin card = au("Lone (m->s)");
    // A family key made from the plug-in's own identifier marks a card that stands alone. The
    // second plug-in is given the very same key and a picture, and is still not used as a sibling.
    card.familyKeyOverride = QStringLiteral("plugin:") + card.id;
    AudioPlugin sibling = au("Lone (s)");
    sibling.familyKeyOverride = card.familyKeyOverride;
    library << card << sibling;
    thumbnails.setExisting({sibling.visualKey()});
    EXPECT_EQ(capture.variantWithVisual(card), std::nullopt) << "a card of one plug-in has no sibling";
}

TEST_F(LogicVisualCaptureTest, AReusedPictureIsCopiedCountedAndJournalledElseLogicCapturesIt) {
    const AudioPlugin stereo = au("Verb (s)");
    const AudioPlugin monoToStereo = au("Verb (m->s)");
    const AudioPlugin surround = au("Verb (5->6)");
    library = {stereo, monoToStereo, surround};
    // A real file is written here, where the test above only declared keys, because the reuse has
    // to read the sibling's picture.
    save(filled(Qt::darkCyan), stereo);
    // The run must be open for the reuse to be counted: the copied picture then stands as one
    // success out of one plug-in processed.
    service.beginDAWRun(2);
    service.markForDAWCapture(monoToStereo);

    bool reused = false;
    onWorker([&] { reused = capture.reuseVariantVisual(monoToStereo); });
    EXPECT_TRUE(reused);
    ASSERT_TRUE(picture(monoToStereo));
    EXPECT_EQ(picture(monoToStereo)->pixelColor(5, 5).rgb(), QColor(Qt::darkCyan).rgb());
    EXPECT_TRUE(thumbnails.hasThumbnail(monoToStereo));
    EXPECT_EQ(std::tuple(service.succeeded(), service.failed(), service.processed()), std::tuple(1, 0, 1));
    // A reused picture settles the request as a capture would, so the mark for capture is lifted.
    EXPECT_FALSE(service.isMarkedForDAWCapture(monoToStereo));
    // The same words go into the run's results and, after the plug-in's name and with a full stop,
    // into the journal.
    const QString message =
        "visuel repris de « Verb (s) » (même interface ; variante Mono → Stéréo, sans passer par Logic)";
    ASSERT_FALSE(service.results().isEmpty());
    EXPECT_EQ(
        std::tuple(service.results().back().name, service.results().back().succeeded, service.results().back().message),
        std::tuple(QString("Verb (m->s)"), true, message));
    EXPECT_EQ(lastLine(), "Verb (m->s) : " + message + ".");

    // The sibling's file unreadable: a warning, no count, and the plug-in goes to Logic.
    QFile file(*thumbnails.fileURL(stereo.visualKey()));
    // The file is emptied and overwritten behind the store's back, so the store still counts the
    // picture as present, and the failure comes from reading it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a picture");
    file.close();
    // The mono-to-stereo variant has a readable picture by now, but the stereo one is preferred
    // and no second sibling is tried after it fails.
    onWorker([&] { reused = capture.reuseVariantVisual(surround); });
    EXPECT_FALSE(reused);
    EXPECT_EQ(lastLine(), "Verb (5->6) : visuel de « Verb (s) » non repris (Image illisible.) : capture dans Logic.");
    // Still the one processed before: the plug-in is to be captured in Logic next, and counting it
    // here would count it twice.
    EXPECT_EQ(service.processed(), 1);
    EXPECT_FALSE(thumbnails.hasThumbnail(surround));

    onWorker([&] { reused = capture.reuseVariantVisual(stereo); });
    EXPECT_FALSE(reused) << "a stereo variant is captured in Logic";
}

// The simulated Logic in process, its windows on the fake screen the finder reads.
class LogicOpenWindowCaptureTest : public LogicVisualCaptureTest {
protected:
    void SetUp() override { h.accessibility.addApplication(logic.application()); }

    void open(const QString& plugin) {
        ASSERT_TRUE(logic.insertPlugin(QStringLiteral("inspector/strip/audioFx/0"), plugin));
        // The fakes hold a copy of Logic's windows as they were at this moment, so publishing has
        // to follow the insertion.
        sim::logic::LogicScreen::publish(logic, list, screen);
    }
    void captureOpenWindow(const AudioPlugin& plugin) {
        // This is the blocking form, so it is run on a worker's thread. capture(), used in the
        // tests below, returns first and does its work afterwards.
        onWorker([&] { capture.captureFromOpenWindow(plugin); });
    }

    // The process number is the one `running` answers with, so the finder and the accessibility
    // tree speak of the same Logic.
    sim::logic::SimulatedLogic logic{sim::logic::LogicProject::demo(), qint32(logicPid), h.clock};
};

TEST_F(LogicOpenWindowCaptureTest, TheOpenPluginWindowBecomesTheCardsPictureWithoutLogicsControls) {
    const AudioPlugin eq = native("Channel EQ");
    open(eq.name);
    captureOpenWindow(eq);
    EXPECT_EQ(lastLine(), "Visuel de « Channel EQ » capturé depuis Logic Pro.");
    const auto image = picture(eq);
    ASSERT_TRUE(image);
    // The sampled pixel is in the top row, where Logic's own controls would be if the band had
    // been kept.
    EXPECT_EQ(image->pixelColor(2, 0).rgb(), sim::logic::LogicPainter::viewColour(eq.name).rgb())
        << "the header band is cropped";
    EXPECT_TRUE(thumbnails.hasThumbnail(eq));
    EXPECT_EQ(service.processed(), 0) << "no counter of a run is touched";
}

TEST_F(LogicOpenWindowCaptureTest, EveryFailureIsOneErrorLine) {
    const AudioPlugin eq = native("Channel EQ");
    // Logic's windows are published with no plug-in inserted, so the finder has something to look
    // at and nothing to choose.
    sim::logic::LogicScreen::publish(logic, list, screen);
    captureOpenWindow(eq);
    EXPECT_EQ(lastLine(), "Capture depuis Logic : Aucune fenêtre de plugin ouverte dans Logic Pro (ni à l'insertion, "
                          "ni via le bouton « open » du slot).");

    open(eq.name);
    // The window is open and could be photographed, so the refusal comes from the permission
    // alone. It is requested once and the settings are opened once.
    screen.granted = false;
    captureOpenWindow(eq);
    EXPECT_EQ(lastLine(), "Capture depuis Logic : Autorisation « Enregistrement de l'écran » requise.");
    EXPECT_EQ(screen.requests, 1);
    EXPECT_EQ(h.workspace.openedUrls.size(), 1) << "the screen-recording settings are opened";

    screen.granted = true;
    // The window stays in the list while its picture is gone: the finder succeeds and the
    // photograph fails, which gives a message that names the window.
    screen.windows.clear();
    captureOpenWindow(eq);
    EXPECT_TRUE(lastLine().startsWith("Capture depuis Logic : Fenêtre du plugin trouvée (n°"));
    // The count is still the one from the refused permission: a failed photograph does not send
    // the user to the settings.
    EXPECT_EQ(h.workspace.openedUrls.size(), 1);
    EXPECT_FALSE(thumbnails.hasThumbnail(eq));
}

TEST_F(LogicOpenWindowCaptureTest, ABatchRunningRefusesTheOpenWindowCapture) {
    const AudioPlugin eq = native("Channel EQ");
    open(eq.name);
    // An open run is enough to refuse: no plug-in of it has to be under way.
    service.beginDAWRun(3);
    capture.capture(eq);
    // The refusal is journalled after capture() has returned, so the queue is turned until the
    // line appears before checking that nothing was photographed.
    EXPECT_TRUE(
        h.queue.runUntil([&] { return lastLine() == "Capture depuis Logic : une capture est déjà en cours."; }));
    EXPECT_TRUE(screen.grabs.isEmpty());
    EXPECT_FALSE(thumbnails.hasThumbnail(eq));

    // Once the run has ended, the same call on the same window goes through, so the refusal leaves
    // nothing behind that blocks later captures.
    service.endRun(QStringLiteral("Terminé"));
    capture.capture(eq);
    EXPECT_TRUE(h.queue.runUntil([&] { return lastLine() == "Visuel de « Channel EQ » capturé depuis Logic Pro."; }));
    EXPECT_TRUE(thumbnails.hasThumbnail(eq));
    // The worker journals after saving: the capture must outlive it.
    platform::Worker::waitForAll();
}

TEST_F(LogicOpenWindowCaptureTest, TheLogicEditionsCardMenuTakesTheOpenWindowAsThePicture) {
    Orvane::ConfigurationScope edition{QStringLiteral("LogicOrvane"), std::make_shared<LogicDAWDriver>()};
    // The driver in the edition above is built without arguments, so it reaches this fixture's
    // capture through the shared instance. Without this scope the menu entry would not lead to the
    // capture under test.
    platform::SharedInstance<LogicVisualCapture>::Scope shared{capture};
    QTemporaryDir chainsFolder;
    PluginChainStore chains{chainsFolder.path(), stores.clock, {}, stores.prompter, stores.queue};
    platform::FakeClipboard clipboard;
    const AudioPlugin eq = native("Channel EQ");
    open(eq.name);

    const QList<platform::MenuItem> menu = PluginContextMenu::items(eq, std::nullopt,
                                                                    {.insertion = &h.center,
                                                                     .typeOverrides = &h.typeOverrides,
                                                                     .favorites = &stores.favorites,
                                                                     .groups = &stores.groups,
                                                                     .chains = &chains,
                                                                     .hidden = &stores.hidden,
                                                                     .variants = &h.variants,
                                                                     .formats = &h.formats,
                                                                     .thumbnails = &thumbnails,
                                                                     .capture = &service,
                                                                     .workspace = &h.workspace,
                                                                     .clipboard = &clipboard});
    // The entry sits one level down, in a submenu. The pointer refers into `menu`, which has to
    // stay alive until the action has been run.
    const platform::MenuItem* item = nullptr;
    for (const platform::MenuItem& entry : menu)
        for (const platform::MenuItem& child : entry.children)
            if (child.title == "Capturer la fenêtre du plugin ouverte dans Logic Pro")
                item = &child;
    ASSERT_TRUE(item);
    item->action();
    EXPECT_TRUE(h.queue.runUntil([&] { return thumbnails.hasThumbnail(eq); }));
    // The line is journalled after the picture is saved, so seeing the thumbnail is not enough.
    // Waiting for it also keeps the fixture alive until the worker has used it.
    EXPECT_TRUE(h.queue.runUntil([&] { return lastLine() == "Visuel de « Channel EQ » capturé depuis Logic Pro."; }));
}

// The simulated Logic's program on an X server of the test's own, read through the window list,
// the photographs and the tree the programs use.
class LogicCaptureOnScreenTest : public LogicVisualCaptureTest {
protected:
    void SetUp() override {
        // This has to happen in SetUp: a skip or a fatal failure recorded here keeps the test's
        // body from starting a program without a screen to show it.
        if (!screen.available())
            return platform::XvfbServer::skipOrFail();
    }

    // The name hides the fake screen of the base fixture on purpose of use: in this class `screen`
    // is the X server. It is built before the test's body, so the program started there finds
    // DISPLAY already set.
    orvane::logic::testing::LogicOnScreen screen;
};

TEST_F(LogicCaptureOnScreenTest,
       AChannelEQInsertedByTheDriverOpensAWindowThatBecomesTheCardsPictureWithoutLogicsHeader) {
    orvane::logic::testing::LogicProgram program;
    // The two extra windows are decoys: the report read further down must reject the palette for
    // its size and leave the transparent one out.
    ASSERT_TRUE(program.start({"--language", "fr", "--window", "palette", "--window", "transparent"}));
    const auto logicProcess = [&program] { return program.runningProcess(); };
    ASSERT_TRUE(platform::waitFor([&] { return logicProcess() == program.pid; }));

    ScreenCapture shots(*screen.grabber);
    ScreenCapturePermission granted(*screen.grabber, h.workspace);
    // The program runs in real time in another process, so the finder needs the system's clock;
    // the harness's virtual clock would not advance with it.
    platform::SystemClock clock;
    LogicWindowFinder finder(*screen.windows, logicProcess, h.accessibility, shots, granted, clock, h.queue);
    // No batch is started on this capture, so it gets an empty runner, and its empty library
    // offers no sibling whose picture could be reused.
    LogicVisualCapture onLogic{{
        .service = service,
        .thumbnails = thumbnails,
        .journal = h.center,
        .marks = marks,
        .defaults = h.defaults,
        .windows = finder,
        .permission = granted,
        .libraryPlugins = [] { return QList<AudioPlugin>(); },
        .workspace = *program.workspace,
        .queue = h.queue,
        .runner = {},
    }};

    // Channel EQ inserted on the selected track by the driver; Logic opens its window.
    InsertionRequest request("Channel EQ", "Apple", PluginType::effect, "aufx:chqe:appl");
    // The plug-in is flagged as one of Logic's own before the driver looks for it.
    request.isNative = true;
    ASSERT_NO_THROW(program.driver->insert(request)) << program.journal.join('\n').toStdString();
    const auto found = finder.waitForLogicPluginWindow(std::chrono::seconds(10), {});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->title, "Channel EQ");

    const QStringList report = finder.logicWindowReport();
    EXPECT_TRUE(report.contains(found->summary() + " — RETENUE")) << report.join('\n').toStdString();
    // The palette measures 140×90, under the minimum of 150×100 in both directions. It has the
    // level of a plug-in window, 3, so its size is what excludes it.
    EXPECT_EQ(report.filter("140×90, niveau 3, « Palette » — ignorée : trop petite (minimum 150×100)").size(), 1)
        << report.join('\n').toStdString();
    EXPECT_TRUE(report.filter("Transparente").isEmpty()) << "the window at opacity 0 is not listed";

    const AudioPlugin eq = native("Channel EQ");
    // The call returns before there is a picture. The queue is turned until the thumbnail exists,
    // and then until the closing line is journalled, which comes after the save.
    static_cast<DAWVisualCapture&>(onLogic).capture(eq);
    ASSERT_TRUE(h.queue.runUntil([&] { return thumbnails.hasThumbnail(eq); }));
    EXPECT_TRUE(h.queue.runUntil([&] { return lastLine() == "Visuel de « Channel EQ » capturé depuis Logic Pro."; }))
        << lastLine().toStdString();
    const auto image = picture(eq);
    ASSERT_TRUE(image);
    // The picture is lower than the window it came from because Logic's header is cut off. The
    // colour check that follows shows that the cut removed the whole band.
    EXPECT_LT(image->height(), int(found->frame.height()));
    EXPECT_EQ(image->pixelColor(2, 0).rgb(), sim::logic::LogicPainter::viewColour(eq.name).rgb())
        << "its top rows are the view's, not Logic's header";
    EXPECT_TRUE(program.stop());
}

} // namespace
} // namespace orvane::logic
