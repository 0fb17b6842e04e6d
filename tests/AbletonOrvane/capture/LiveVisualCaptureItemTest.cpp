/*
 * Drives LiveVisualCapture through whole captures, with scripted replies in place of Ableton Live
 * and a clock the tests control. A third-party plugin is loaded on a temporary track, its window
 * awaited, given time to settle and photographed, while a native device is cut out of pictures of
 * Live's main window. Tests set up windows, pictures and replies first, run the capture, then
 * check the journal text, the stored picture, the commands sent or the time spent. The journal
 * grows within a test, so several tests note its size before a run and compare only what follows.
 */
#include "tests/AbletonOrvane/capture/LiveCaptureFixture.h"

namespace orvane::live {
namespace {

using namespace capturefixture;

class LiveVisualCaptureItemTest : public LiveCaptureFixture {};

// The settle delay counts from the start of the wait, not from the moment the window shows. With a
// delay of 5 s and a window found at 3.0 s, 2.0 s are left; with a delay of 3 s nothing would be
// left, and the floor of 0.8 s applies instead.
TEST_F(LiveVisualCaptureItemTest, PluginWindowSettlesForWhatIsLeftOfTheDelay) {
    const struct {
        // Windows are looked for at intervals, so one that opens at 1.9 s is found at 2.0 s, and 5
        // - 2.0 leaves 3.0 s to settle.
        platform::Clock::Duration opensAfter;
        double settleDelay;
        QString found;
        double settle;
        int activations;
    } cases[] = {
        {3s, 5, "3.0", 2.0, 0},
        {3s, 3, "3.0", 0.8, 0},
        {1900ms, 5, "2.0", 3.0, 0},
        // Only once Live came to the front: the whole time waited counts.
        {10500ms, 3, "10.5", 0.8, 1},
    };
    for (const auto& c : cases) {
        service.setDawSettleDelay(c.settleDelay);
        liveApp->activations = 0;
        // The window of the previous case must go first, or this run would find it at once instead
        // of after opensAfter.
        list.setWindows({});
        list.setWindowsAfter(c.opensAfter, {live(7, "Verb/Orvane (capture)")});
        screen.windows[7] = {filled(QSize(300, 200), Qt::cyan), 1};
        const int before = int(journal().size());
        const auto start = h.clock.now();

        EXPECT_EQ(onRun([&] { return capture.capturePluginWindow(verb, loaded(), {}, {}); }),
                  "Captured OK (300×200 px, fenêtre n°7, « Live » (pid 4310), 300×200, niveau 0, « Verb/Orvane "
                  "(capture) »)");
        const double grabbedAfter = std::chrono::duration<double>(screen.grabTimes.back() - start).count();
        // The journal gives the time to a tenth of a second, and the tolerance of 1e-9 holds only
        // because each find falls exactly on such a tenth.
        EXPECT_NEAR(grabbedAfter - QString(c.found).toDouble(), c.settle, 1e-9) << c.found.toStdString();
        EXPECT_EQ(journal().mid(before),
                  QStringList({"Verb : appareil « Verb » chargé sur la piste « Orvane (capture) ».",
                               "Verb : fenêtre trouvée après " + c.found +
                                   " s (n°7, « Live » (pid 4310), 300×200, niveau 0, « Verb/Orvane (capture) » — "
                                   "processus de Live)."}));
        EXPECT_EQ(liveApp->activations, c.activations);
        EXPECT_EQ(stored(verb)->size(), QSize(300, 200));
    }
}

TEST_F(LiveVisualCaptureItemTest, PluginWindowJournalsWhatTheScriptReported) {
    list.setWindows({FakeWindowList::entry(9, 777, "Plugin Host", "Verb/Orvane (capture)", QRectF(0, 0, 300, 200))});
    screen.windows[9] = {filled(QSize(300, 200), Qt::cyan), 1};
    const struct {
        LiveCaptureBridge::Prepared prepared;
        QStringList lines;
    } cases[] = {
        {{"Verb", captureTrack, "Bass", "approchée", "show : aucun", 1},
         {"Verb : appareil « Verb » chargé sur la piste « Orvane (capture) » (piste mémorisée : « Bass »), "
          "correspondance approchée.",
          "API de Live pour l'appareil (attributs window/show/open/view…) : show : aucun",
          "1 autre piste « Orvane (capture) » dans le Set (supprimées au début de la prochaine capture, ou au "
          "lancement de l'app si Live est ouvert)."}},
        {{"Verb", captureTrack, std::nullopt, std::nullopt, "", 3},
         {"Verb : appareil « Verb » chargé sur la piste « Orvane (capture) ».",
          "API de Live pour l'appareil (attributs window/show/open/view…) : ",
          "3 autres pistes « Orvane (capture) » dans le Set (supprimées au début de la prochaine capture, ou au "
          "lancement de l'app si Live est ouvert)."}},
    };
    for (const auto& c : cases) {
        const int before = int(journal().size());
        onRun([&] { return capture.capturePluginWindow(verb, c.prepared, {}, {}); });
        QStringList expected = c.lines;
        expected << "Verb : fenêtre trouvée après 0.0 s (n°9, « Plugin Host » (pid 777), 300×200, niveau 0, "
                    "« Verb/Orvane (capture) » — hors du processus de Live : « Plugin Host »).";
        EXPECT_EQ(journal().mid(before), expected);
    }
}

// Live going away does not cut the wait short: the failure is the ordinary one for a window that
// never opened, thrown after the full 11.5 s. The one window set at the start is on another track,
// so it cannot end the wait before the quit at 4 s.
TEST_F(LiveVisualCaptureItemTest, LiveQuittingDuringTheWaitFailsAfterTheSecondWait) {
    list.setWindows({live(3, "Other/Audio 1")});
    const auto start = h.clock.now();
    list.quitAt = at(4s);

    const auto error =
        thrown<LiveCaptureError>([&] { onRun([&] { return capture.capturePluginWindow(verb, loaded(), {}, {}); }); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), Case::pluginWindowDidNotOpen);
    // The error carries the time waited, which must agree with what the virtual clock measures on
    // the next line.
    EXPECT_DOUBLE_EQ(error->waited(), 11.5);
    EXPECT_NEAR(secondsSince(start), 11.5, 1e-9);
    // With Live gone there is nothing to bring to the front, unlike the 10.5 s case of the settle
    // test, which expects one activation.
    EXPECT_EQ(liveApp->activations, 0);
    // The first line, about the loaded device, is skipped. The report that follows finds no window
    // of Live, since the list is read after the quit.
    EXPECT_EQ(journal().mid(1), QStringList({"Verb : fenêtres visibles d'Ableton Live —",
                                             "  aucune fenêtre visible d'Ableton Live (Live masqué, autre bureau, ou "
                                             "fenêtres de plugin masquées quand Live n'est pas au premier plan ?)"}));
    EXPECT_FALSE(stored(verb));
}

// The stop falls at 1 s, the moment the window opens, so the window can be found but the settle
// time is still to run. The cancellation has to get out as CaptureCancelled before a photograph is
// taken, which the empty grabTimes proves.
TEST_F(LiveVisualCaptureItemTest, StopDuringTheSettleStoresNothing) {
    list.setWindowsAfter(1s, {live(7, "Verb/Orvane (capture)")});
    screen.windows[7] = {filled(QSize(300, 200), Qt::cyan), 1};
    list.stopAt = at(1s);
    EXPECT_TRUE(thrown<CaptureCancelled>(
        [&] { onRun([&] { return capture.capturePluginWindow(verb, loaded(), {}, list.stop); }); }));
    EXPECT_TRUE(screen.grabTimes.empty());
    EXPECT_FALSE(stored(verb));
}

// Plugins that share a picture key may show their window under each other's name, so the
// candidates are the plugin's own name, the same name without its "(m)" ending, then the names of
// those sharing the key. The stereo plugin is in the library twice and also shortens to "Synth A",
// yet each name comes out once.
TEST_F(LiveVisualCaptureItemTest, CandidateNamesFollowThePictureKeyWithoutRepeats) {
    AudioPlugin mono = PluginFixture::au("Synth A (m)", "Acme");
    AudioPlugin stereo = PluginFixture::au("Synth A (s)", "Acme");
    // Sharing the key is what ties the two together; the unrelated plugin keeps its own key and
    // gets its own name alone.
    stereo.visualKeyOverride = mono.visualKey();
    const AudioPlugin unrelated = PluginFixture::au("Synth B", "Acme");
    library = {unrelated, mono, stereo, stereo};
    EXPECT_EQ(capture.candidateNames(mono), QStringList({"Synth A (m)", "Synth A", "Synth A (s)"}));
    EXPECT_EQ(capture.candidateNames(unrelated), QStringList({"Synth B"}));
}

// A plug-in captured from start to end: loaded, photographed, the track deleted.
class LiveItemTest : public LiveVisualCaptureItemTest {
public:
    // Public, because a table test below sets up a fixture object by hand. The replies are
    // defaults: a test that scripts the same command again replaces them.
    void SetUp() override {
        peer.script("capture_prepare", Answer::reply({{"ok", true}, {"match", "exacte"}}));
        peer.script("capture_cleanup", Answer::reply({{"ok", true}, {"deleted", true}, {"detail", "piste supprimée"}}));
    }
};

// The old window is on the capture track too, so its title alone would make it a match from the
// first look. Windows open before the load must be noted and passed over, and the colours tell
// which one was photographed: red for the old one, green for the new.
TEST_F(LiveItemTest, WindowOpenBeforeTheLoadIsNeverTakenForTheNewOne) {
    screen.windows[5] = {filled(QSize(300, 200), Qt::red), 1};
    screen.windows[8] = {filled(QSize(320, 240), Qt::green), 1};
    list.setWindows({live(5, "Old/Orvane (capture)")});
    // Until 1.3 s only window 5 is listed. Taking it would end the wait too early and store the
    // red picture.
    list.setWindowsAfter(1300ms, {live(8, "Verb/Orvane (capture)"), live(5, "Old/Orvane (capture)")});

    EXPECT_TRUE(onRun([&] { return capture.captureInLive(verb, {}); }).contains("n°8"));
    EXPECT_EQ(stored(verb)->pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(commands(), QStringList({"capture_prepare", "capture_cleanup"}));
    EXPECT_EQ(journal().back(), "Verb : nettoyage — piste supprimée.");

    const AudioPlugin other = PluginFixture::vst3("Other", "Acme").browserPath(QStringList{"VST3", "Other"});
    // Second half: the old window is all there is, so the wait must run out and fail rather than
    // fall back on it. The clean-up is still sent after that failure.
    list.setWindows({live(5, "Old/Orvane (capture)")});
    const auto error = thrown<LiveCaptureError>([&] { onRun([&] { return capture.captureInLive(other, {}); }); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), Case::pluginWindowDidNotOpen);
    EXPECT_FALSE(stored(other));
    EXPECT_EQ(commands().back(), "capture_cleanup");
}

// Both commands are refused as unknown, so each run ends right after its announcement and its
// request, which is all this test compares. The refusal of the prepare command becomes
// scriptTooOld, with the version taken from the same reply.
TEST_F(LiveItemTest, PluginIsAnnouncedAndPreparedByItsFormat) {
    peer.script("capture_prepare", Answer::reply({{"ok", false},
                                                  {"error_code", "bad_request"},
                                                  {"error", "commande inconnue"},
                                                  {"script_version", "0.2.0"}}));
    peer.script("capture_cleanup",
                Answer::reply({{"ok", false}, {"error_code", "bad_request"}, {"error", "commande inconnue"}}));
    AudioPlugin au = PluginFixture::au("Echo", "Acme Unified");
    // The manufacturer given by the plugin itself goes before the unified one, in the announcement
    // as well as in the request: "Acme Inc." and not "Acme Unified".
    au.sourceManufacturer = "Acme Inc.";
    // Without a browser path the request has no "path" entry at all, and the announcement stops
    // after "Plug-ins".
    const AudioPlugin bare = PluginFixture::vst2("Old", "Acme").browserPath(std::nullopt);
    const struct {
        AudioPlugin plugin;
        QString browser;
        QJsonObject request;
    } cases[] = {
        {verb,
         "VST3 — Live › piste temporaire « Orvane (capture) » › Plug-ins › VST3 › Acme › Verb",
         {{"cmd", "capture_prepare"},
          {"manufacturer", "Acme"},
          {"name", "Verb"},
          {"path", QJsonArray{"VST3", "Acme", "Verb"}}}},
        {au,
         "AU — Live › piste temporaire « Orvane (capture) » › Plug-ins › AUv2 › « Acme Inc. » › « Echo »",
         {{"cmd", "capture_prepare"}, {"manufacturer", "Acme Inc."}, {"name", "Echo"}}},
        {bare,
         "VST2 — Live › piste temporaire « Orvane (capture) » › Plug-ins › ",
         {{"cmd", "capture_prepare"}, {"manufacturer", "Acme"}, {"name", "Old"}}},
    };
    for (const auto& c : cases) {
        const int before = int(journal().size());
        const auto error =
            thrown<LiveCaptureError>([&] { onRun([&] { return capture.captureInLive(c.plugin, {}); }); });
        EXPECT_EQ(error, LiveCaptureError::scriptTooOld("0.2.0"));
        // The clean-up of a script that old says nothing more.
        EXPECT_EQ(journal().mid(before), QStringList({"Format " + c.browser}));
        // The clean-up is the last request of the run, so the prepare request is the one before
        // it.
        QJsonObject request = peer.requests().at(peer.requests().size() - 2).object;
        // The token is added to the request on its way out and is no part of what the format
        // decides.
        request.remove("token");
        EXPECT_EQ(request, c.request);
        // The toast reads 0/0 because captureInLive is called directly here, with no batch
        // started.
        EXPECT_EQ(h.toasts.back(), (orvane::testing::InsertionCenterHarness::Toast{
                                       ToastStyle::running, "Visuels 0/0 — chargement de « " + c.plugin.name + " »…"}));
    }
}

// Shared by the test without a catalogue entry and by the device fixture. Its componentKey() links
// the catalogue, where the browser path is looked up, with the marks for unavailable devices.
AudioPlugin reverbPlugin() {
    return AudioPlugin{.id = "Reverb",
                       .name = "Reverb",
                       .manufacturer = "Ableton",
                       .detectedType = PluginType::effect,
                       .isNativeDAWPlugin = true,
                       .keyOverride = QStringLiteral("live-reverb")};
}

// The catalogue is left empty here. The load needs the browser path it holds, so the capture fails
// before a request or a journal line, and the device is marked so that later selections leave it
// out.
TEST_F(LiveItemTest, DeviceMissingFromTheCatalogueIsMarkedWithoutAWordToLive) {
    const AudioPlugin reverb = reverbPlugin();
    const auto error = thrown<LiveCaptureError>([&] { onRun([&] { return capture.captureInLive(reverb, {}); }); });
    // thrown gives an optional and bridgeError another one, so both are checked before the next
    // line dereferences them.
    ASSERT_TRUE(error && error->bridgeError());
    EXPECT_EQ(*error->bridgeError(), AbletonInsertionError::nativeNotInBrowser("Reverb", std::nullopt));
    EXPECT_TRUE(peer.requests().empty());
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(capture.unavailableNativeKeys(), QSet<QString>{reverb.componentKey()});
}

// Live's own devices, cut out of its main window.
class LiveDeviceTest : public LiveItemTest {
public:
    // A native device is captured by comparison: one picture of the window with the track still
    // empty, then one with the device on it. The scripted preparation answers both steps, and the
    // queued pictures must stand in that order, since each grab takes the next one.
    void SetUp() override {
        LiveItemTest::SetUp();
        // Without this entry each test of the fixture would stop before the first request, as the
        // test above shows.
        catalog.insert(reverb.componentKey(), {"Audio Effects", {"Audio Effects", "Reverb"}, "Reverb", std::nullopt});
        peer.script("native_capture_prepare",
                    Answer::reply({{"ok", true}, {"device_name", "Reverb"}, {"view", QJsonObject{}}}));
        list.setWindows({mainWindow()});
        screen.next = {filled(QSize(1600, 1000), Qt::darkGray), withDevice()};
    }
    // Public like SetUp, so that the failures table can run a capture on a fixture object of its
    // own.
    QString captured() {
        return onRun([&] { return capture.captureInLive(reverb, {}); });
    }

    const AudioPlugin reverb = reverbPlugin();
    // The question marks stand for the state of the view, about which the scripted reply holds an
    // empty object.
    const QString loadedLine = "Reverb : appareil « Reverb » chargé sur la piste « Orvane (capture) » — vue détaillée "
                               "?, chaîne d'appareils ?.";
};

// Method a reads the accessibility tree and gives points on the screen, while method b compares
// the two pictures and gives pixels. The window is 800×500 points at (10, 20) and its picture
// 1600×1000, so a frame at (110, 320) of 200×150 becomes ((110 - 10) × 2, (320 - 20) × 2), that is
// (200, 600), with 400×300 pixels. Both methods land on the same zone, so a is kept.
TEST_F(LiveDeviceTest, TrustedAndUnchangedBothMethodsMeetInTheDecision) {
    addDeviceTree(QStringLiteral("Reverb"), QRectF(110, 320, 200, 150));
    // The zone holds 400 × 300 = 120000 pixels, so 30000 changed cells means four pixels to a
    // cell.
    const QString b = "b (image) — 30000 cellules changées, 1 zone, zone (200, 600, 400×300).";
    EXPECT_EQ(captured(), "Captured OK — méthode a, cadre (200, 600, 400×300) px dans la fenêtre de Live (1600×1000 "
                          "px), image 400×300 px (b contenue dans a)");
    EXPECT_EQ(stored(reverb)->size(), QSize(400, 300));
    // Yellow is the colour of the device, so the cut was taken at the right place and from the
    // second picture.
    EXPECT_EQ(stored(reverb)->pixelColor(10, 10), QColor(Qt::yellow));
    EXPECT_EQ(journal(),
              QStringList({"Appareil natif — Live › piste temporaire « Orvane (capture) » › Audio Effects › Reverb "
                           "(sans URI)",
                           loadedLine,
                           "Reverb : a (accessibilité) — AXGroup « Reverb » (TrackView.Device[0]) (110, 320, 200×150), "
                           "zone des appareils « TrackView » (10, 310, 800×200) → (200, 600, 400×300) px ; " +
                               b,
                           "Reverb : méthode retenue — a.", "Reverb : nettoyage — piste supprimée."}));
    EXPECT_EQ(commands(), QStringList({"native_capture_prepare", "native_capture_prepare", "capture_cleanup"}));
    // The first request only prepares the empty track for the reference picture, and the second
    // one loads the device. The other way round there would be no difference for method b to find.
    EXPECT_EQ(peer.requests()[0].object.value("load"), false);
    EXPECT_EQ(peer.requests()[1].object.value("load"), true);
}

// The tree gives the device no name, so method a finds it by its place, TrackView.Device[0], and
// the method text has to say so. The frame at (110, 310) of 200×200 points becomes (200, 580) and
// 400×400 pixels.
TEST_F(LiveDeviceTest, StructuralFallbackNamesItselfInTheMethod) {
    addDeviceTree(std::nullopt, QRectF(110, 310, 200, 200));
    // Without a reference the decision rests on a alone.
    screen.next = {withDevice()};
    // The main window is missing while the reference is attempted and shows up at 2 s, in time for
    // the picture taken after the load.
    list.setWindows({});
    list.setWindowsAfter(2s, {mainWindow()});
    const QString text = captured();
    EXPECT_TRUE(text.startsWith("Captured OK — méthode a (TrackView.Device[0]), cadre (200, 580, 400×400) px"))
        << text.toStdString();
    const QStringList lines = journal();
    EXPECT_EQ(lines[1], "Reverb : pas d'image de référence (fenêtre principale de Live introuvable) — contrôle par "
                        "l'image impossible.");
    EXPECT_TRUE(lines[3].endsWith(" ; b (image) — pas d'image de référence.")) << lines[3].toStdString();
    EXPECT_EQ(lines[4], "Reverb : méthode retenue — a (TrackView.Device[0]).");
}

// A frame found by place can miss part of the device, so the image may widen it. Method a ends at
// 200 + 400 = 600 and the yellow zone at 200 + 560 = 760, which is 160 pixels further right; the
// union is 560×400 and the method text gains "+b".
TEST_F(LiveDeviceTest, ImageWiderThanTheStructuralFrameWidensIt) {
    addDeviceTree(std::nullopt, QRectF(110, 310, 200, 200));
    QImage wider = filled(QSize(1600, 1000), Qt::darkGray);
    // The temporary painter ends with this statement, so the picture is finished before it is
    // copied into the queue.
    QPainter(&wider).fillRect(QRect(200, 580, 560, 400), Qt::yellow);
    screen.next = {filled(QSize(1600, 1000), Qt::darkGray), wider};
    EXPECT_EQ(captured(), "Captured OK — méthode a (TrackView.Device[0])+b, cadre (200, 580, 560×400) px dans la "
                          "fenêtre de Live (1600×1000 px), image 560×400 px (b va plus loin à droite que a (160 px) : "
                          "union)");
    EXPECT_EQ(stored(reverb)->size(), QSize(560, 400));
}

// One case of a table, on a fixture of its own.
struct DeviceRun : LiveDeviceTest {
    // gtest declares TestBody pure virtual, so it needs a body before a DeviceRun can be created
    // by hand.
    void TestBody() override {}
};

// Each row changes one thing in a working setup and names the error it must lead to. Whatever the
// failure, the clean-up line must come last and no picture may be stored.
TEST_F(LiveDeviceTest, FailuresOfTheDeviceCapture) {
    const QString resized = "la fenêtre de Live a changé depuis l'image de référence";
    const struct {
        const char* what;
        std::function<void(DeviceRun&)> arrange;
        LiveCaptureError error;
        QString aAndB; // the methods' line, when one is journalled
    } cases[] = {
        {"untrusted: b alone cannot be checked", [](DeviceRun& t) { t.ax.setTrusted(false); },
         LiveCaptureError::deviceFrameNotFound("Reverb",
                                               "a introuvable, et zone des appareils inconnue : b non vérifiable"),
         "Reverb : a (accessibilité) — autorisation « Accessibilité » absente ; b (image) — 30000 cellules changées, "
         "1 zone, zone (200, 600, 400×300)."},
        {"resized since the reference",
         [](DeviceRun& t) {
             // Without the accessibility permission the decision would rest on b alone, and the
             // changed window size takes b away as well.
             t.ax.setTrusted(false);
             // The window grows from 500 to 520 points in height, and its second picture from 1000
             // to 1040 pixels to match. The two pictures can no longer be compared cell by cell.
             t.list.setWindowsAfter(2s, {mainWindow(QRectF(10, 20, 800, 520))});
             t.screen.next = {filled(QSize(1600, 1000), Qt::darkGray), withDevice(QSize(1600, 1040))};
         },
         LiveCaptureError::deviceFrameNotFound("Reverb", "ni a ni b"),
         "Reverb : a (accessibilité) — autorisation « Accessibilité » absente ; b (image) — " + resized + "."},
        {"no main window after the load", [](DeviceRun& t) { t.list.setWindowsAfter(2s, {}); },
         LiveCaptureError::liveMainWindowNotFound(), ""},
        {"a window partly off the screen",
         [](DeviceRun& t) {
             // A picture of 1200×1000 for a window of 800×500 points gives 1.5 pixels a point
             // across but 2 down. The uneven scale shows that part of the window is missing from
             // the picture.
             t.screen.next = {filled(QSize(1600, 1000), Qt::darkGray), withDevice({1200, 1000})};
         },
         LiveCaptureError::windowNotCapturable(
             "n°1, « Live » (pid 4310), 800×500, niveau 0, « Set - Ableton Live 12 »"),
         ""},
    };
    for (const auto& c : cases) {
        // A new fixture for each row keeps its pictures, windows, permission and journal apart
        // from those of the other rows.
        DeviceRun t;
        t.SetUp();
        // Runs after SetUp, because it replaces defaults that SetUp has put in place.
        c.arrange(t);
        EXPECT_EQ(thrown<LiveCaptureError>([&] { t.captured(); }), c.error) << c.what;
        const QStringList lines = t.journal();
        EXPECT_EQ(lines.back(), "Reverb : nettoyage — piste supprimée.") << c.what;
        if (!c.aAndB.isEmpty()) {
            EXPECT_TRUE(lines.contains(c.aAndB)) << c.what << "\n" << lines.join("\n").toStdString();
        }
        EXPECT_FALSE(t.stored(t.reverb)) << c.what;
    }
}

// Two refusals of the same command are told apart. An unknown command means the script is too old,
// which ends the capture at the first request and says nothing about the device. A not_found reply
// concerns the device itself, and it ends up marked as unavailable.
TEST_F(LiveDeviceTest, RefusalsOfTheEmptyTrack) {
    peer.script("native_capture_prepare",
                Answer::reply({{"ok", false}, {"error", "commande inconnue"}, {"script_version", "0.5.0"}}));
    EXPECT_EQ(thrown<LiveCaptureError>([&] { captured(); }), LiveCaptureError::nativeScriptTooOld("0.5.0"));
    EXPECT_EQ(commands(), QStringList({"native_capture_prepare", "capture_cleanup"}));
    EXPECT_TRUE(capture.unavailableNativeKeys().isEmpty());

    // Missing from Live's browser: the reference is given up, then the load fails the same way.
    peer.script("native_capture_prepare", Answer::reply({{"ok", false}, {"error_code", "not_found"}}));
    const auto error = thrown<LiveCaptureError>([&] { captured(); });
    ASSERT_TRUE(error && error->bridgeError());
    EXPECT_EQ(error->bridgeError()->kind(), AbletonInsertionError::Case::nativeNotInBrowser);
    // The first capture left two commands in the list. This time the preparation is sent twice,
    // because a failed reference does not stop the capture, and the load then gets the same reply.
    EXPECT_EQ(commands().mid(2), QStringList({"native_capture_prepare", "native_capture_prepare", "capture_cleanup"}));
    const QStringList lines = journal();
    // The reason given for the missing reference is the text of the same error that finally ends
    // the capture.
    EXPECT_TRUE(lines.contains("Reverb : pas d'image de référence (" + error->description() +
                               ") — contrôle par l'image impossible."))
        << lines.join("\n").toStdString();
    EXPECT_EQ(capture.unavailableNativeKeys(), QSet<QString>{reverb.componentKey()});
}

// The number of tracks sets the plural of the sentence, and each track is given by its number with
// its devices, or as "vide" when it had none. The part about the selected track is left out when
// there is no track to name.
TEST(LeftoverSummaryText, CountsTracksAndNamesTheirDevices) {
    using Summary = LiveCaptureBridge::LeftoverSummary;
    // The outer parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas between them would split the macro's arguments.
    EXPECT_EQ((Summary{{{4, {"A", "B"}}, {5, {}}}, "X"}.text()),
              "2 pistes « Orvane (capture) » supprimées (n° 4 : A, B ; n° 5, vide), piste « X » resélectionnée.");
    EXPECT_EQ((Summary{{{3, {"Drift"}}}, std::nullopt}.text()),
              "1 piste « Orvane (capture) » supprimée (n° 3 : Drift).");
}

// A clean-up that gets no answer is tried again after 3 s, first by asking the script to remove
// the capture tracks. If that command is unknown, capture_cleanup is sent once more in the same
// retry. When a second retry fails too, 6 s have passed and the track is left to the next capture.
// A script too old to know capture_cleanup is not asked again.
TEST_F(LiveVisualCaptureItemTest, CleanUpInsistsTwiceThenLeavesTheTrackToTheNextCapture) {
    // This prefix and the next one stop at the opening bracket because the reason that follows is
    // not compared. They also serve below to tell which log level a line must have.
    const QString noAnswer = "Verb : nettoyage de la piste temporaire sans réponse (";
    const QString impossible = "Verb : nettoyage de la piste temporaire impossible (";
    const QJsonObject unknown{{"ok", false}, {"error_code", "bad_request"}, {"error", "commande inconnue"}};
    const struct {
        const char* what;
        std::vector<Answer> cleanups;
        std::vector<Answer> removals;
        QStringList starts; // each line begins with
        QStringList ends;   // and ends with
        // Seconds spent waiting between the attempts, 3 for each retry.
        double paused;
    } cases[] = {
        {"answered", {Answer::reply({{"deleted", true}, {"detail", "ok"}})}, {}, {"Verb : nettoyage — ok."}, {""}, 0},
        {"too old: nothing to add", {Answer::reply(unknown)}, {}, {}, {}, 0},
        {"already gone at the retry",
         {Answer::closing()},
         {Answer::reply({{"ok", true}})},
         {noAnswer, "Verb : nouvel essai de nettoyage — Live avait déjà supprimé la piste « Orvane (capture) »."},
         {") — nouvel essai dans 3 s.", ""},
         3},
        {"removed at the retry",
         {Answer::closing()},
         {Answer::reply({{"ok", true},
                         {"removed", QJsonArray{QJsonObject{{"index", 4}, {"devices", QJsonArray{"Verb"}}}}},
                         {"restored_track", "Bass"}})},
         {noAnswer, "Verb : nouvel essai de nettoyage — 1 piste « Orvane (capture) » supprimée (n° 4 : Verb), piste "
                    "« Bass » resélectionnée."},
         {"", ""},
         3},
        {"a script without the removal cleans up again",
         {Answer::closing(), Answer::reply({{"deleted", true}, {"detail", "ok"}})},
         {Answer::reply(unknown)},
         {noAnswer, "Verb : nouvel essai — nettoyage — ok."},
         {"", ""},
         3},
        {"both retries fail",
         {Answer::closing()},
         {Answer::closing()},
         {noAnswer, impossible},
         {"", "). La piste « Orvane (capture) » sera supprimée au début de la prochaine capture (ou supprimez-la à la "
              "main dans Live)."},
         6},
    };
    for (const auto& c : cases) {
        // Each case has its own peer, bridge and capture, so that no scripted answer is left over
        // for the next one. The log, the clock and the queue stay shared.
        live::testing::ScriptedBridgePeer own;
        own.script("capture_cleanup", c.cleanups);
        // Only the cases that reach a retry script the removal command.
        if (!c.removals.empty())
            own.script("remove_capture_tracks", c.removals);
        LiveCaptureBridge ownBridge{BridgeClient(own.clientEnvironment(h.clock, h.queue)),
                                    LivePluginSource(h.defaults, paths), h.center, h.queue, h.workspace};
        LiveVisualCapture cleaning{
            service,
            thumbnails,
            h.center,
            h.workspace,
            {},
            paths,
            LiveVisualCapture::ItemCapture{
                windows, ownBridge, {}, {}, {}, ax, {}, h.clock, h.queue, h.prompter, h.system, bundle}};
        const int before = int(journal().size());
        const auto start = h.clock.now();
        cleaning.cleanUpCaptureTrack("Verb");
        // The pauses run on the virtual clock, so an exact comparison is possible and no real time
        // is spent.
        EXPECT_NEAR(secondsSince(start), c.paused, 1e-9) << c.what;
        const QStringList lines = journal().mid(before);
        // The loop below indexes c.starts and c.ends by journal line, so a different number of
        // lines has to end the test here.
        ASSERT_EQ(lines.size(), c.starts.size()) << c.what << "\n" << lines.join("\n").toStdString();
        const auto& entries = h.center.entries();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(lines[i].startsWith(c.starts[i]) && lines[i].endsWith(c.ends[i]))
                << c.what << ": " << lines[i].toStdString();
            // The first failure is only a warning since a retry follows, giving up is an error,
            // and the rest is information.
            const LogLevel level = c.starts[i] == noAnswer     ? LogLevel::warning
                                   : c.starts[i] == impossible ? LogLevel::error
                                                               : LogLevel::info;
            // Journal lines and log entries run in step, so line i of this case is entry before +
            // i.
            EXPECT_EQ(entries[size_t(before + i)].level, level) << c.what << ": " << lines[i].toStdString();
        }
    }
}

} // namespace
} // namespace orvane::live
