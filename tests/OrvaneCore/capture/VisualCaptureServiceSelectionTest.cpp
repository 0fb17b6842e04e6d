/*
 * Checks which plugins a capture batch takes, what it tells the user, and when it refuses to
 * start. The fixture wires a real service to fake platform parts and to a runner that only records
 * its calls, so no plugin is ever instantiated. Tests put plugins through capturePlan, which
 * returns the plugins to capture and the skipped ones with reasons, or through startCapture, which
 * writes its choice to the journal before calling the runner. The defaults, journal and toasts all
 * live in the shared harness, so what one service call stores is seen by the next.
 */
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/CaptureActivity.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "tests/support/core/InsertionCenterHarness.h"
#include "tests/support/core/LibraryStores.h"
#include "tests/support/core/PluginFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvane {
namespace {

using testing::PluginFixture;
using Service = VisualCaptureService;

// Each shell gets the same family key whatever its name, so several of them count as one family in
// a plan.
AudioPlugin waveShell(const QString& name) {
    return AudioPlugin{
        .id = name,
        .name = name,
        .manufacturer = QStringLiteral("Waves"),
        .bundleURL = QUrl::fromLocalFile(QStringLiteral("/Library/Audio/Plug-Ins/Components/%1.component").arg(name)),
        .isLegacy = true,
        .familyKeyOverride = QStringLiteral("family:Waves|WaveShell")};
}

class CaptureSelectionTest : public ::testing::Test {
protected:
    // Both app folders are really created on disk, and the bundle starts in Applications so that
    // only a test that moves it to Desktop meets the launch folder refusal.
    CaptureSelectionTest() {
        h.driver->answers.displayName = QStringLiteral("Logic Pro");
        h.driver->answers.shortName = QStringLiteral("Logic");
        QDir(folder.path()).mkpath(QStringLiteral("Desktop/LogicOrvane.app"));
        QDir(folder.path()).mkpath(QStringLiteral("Applications/LogicOrvane.app"));
        bundle.bundle.path = folder.filePath(QStringLiteral("Applications/LogicOrvane.app"));
    }

    // Takes a start index so a test can leave out lines written by its own setup. An index at the
    // end of the journal gives an empty list.
    QStringList journalSince(size_t first) const {
        QStringList lines;
        for (size_t i = first; i < h.center.entries().size(); ++i)
            lines.append(h.center.entries()[i].message);
        return lines;
    }

    // Declaration order matters: the service keeps pointers to the members above it, so it must be
    // built last and is destroyed first.
    testing::InsertionCenterHarness h;
    testing::LibraryStores stores;
    ThumbnailStore thumbnails{h.defaults, h.queue};
    QTemporaryDir folder;
    // Set before the activity record copies its folder.
    platform::AppPaths paths{folder.path(), folder.filePath(QStringLiteral("Desktop")),
                             folder.filePath(QStringLiteral("root")), folder.path()};
    platform::MainBundle bundle;
    platform::FakeDistributedNotifications notifications;
    family::CaptureActivity activity{notifications, h.clock, paths};
    platform::FakeScreenCapture screen;
    platform::FakeWorkspace workspace;
    QList<std::pair<QList<AudioPlugin>, bool>> runs;
    Service service{{.defaults = &h.defaults,
                     .journal = &h.center,
                     .thumbnails = &thumbnails,
                     .favorites = &stores.favorites,
                     .variants = &stores.variants,
                     .runner =
                         [this](const QList<AudioPlugin>& plugins, bool batch) {
                             // Recording without reporting back means a started batch never
                             // finishes by itself, and the service stays in its running state.
                             runs.append({plugins, batch});
                         },
                     .activity = &activity,
                     .prompter = &h.prompter,
                     .permission = ScreenCapturePermission(screen, workspace),
                     .bundle = &bundle,
                     .paths = &paths}};
};

TEST_F(CaptureSelectionTest, ThePlanTakesOneEligibleVariantAFamilyAndSkipsTheRest) {
    const AudioPlugin mono = PluginFixture::au("Glow (m)", "Acme");
    const AudioPlugin stereoVST = PluginFixture::vst3("Glow (s)", "Acme");
    // The VST3 is the family's default variant, yet the plan below takes the mono AU, because a
    // VST3 has to be captured through the DAW.
    stores.variants.setDefaultVariant(stereoVST);
    AudioPlugin first = PluginFixture::au("One", "Acme");
    AudioPlugin second = PluginFixture::au("Two", "Acme");
    // Two differently named plugins with one key form a single family, so only "One" is planned.
    first.keyOverride = second.keyOverride = QStringLiteral("shared-key");
    const AudioPlugin pictured = PluginFixture::vst3("Pictured (s)", "Acme");
    const AudioPlugin picturedAU = PluginFixture::au("Pictured (m)", "Acme");
    const AudioPlugin crashed = PluginFixture::au("Crashed", "Acme");
    h.defaults.set(Service::inFlightKey, crashed.componentKey());
    // The fixture built the service before this key was stored, so recovery has to be called by
    // hand to turn it into a crash mark.
    service.recoverInterruptedCapture();
    // Turning this off does not bring the crashed plugin back: its mark still excludes it from the
    // plan.
    service.setSkipPreviousFailures(false);
    // Only the VST3's visual key is registered, but it covers the whole family, so the AU variant
    // is left out as well.
    thumbnails.setExisting({pictured.visualKey()});

    auto [capture, skipped] = service.capturePlan({mono, stereoVST, first, second, pictured, picturedAU, crashed,
                                                   waveShell("WaveShell1-AU 14.0"), waveShell("WaveShell2-AU 14.0")});
    QStringList names;
    for (const AudioPlugin& plugin : capture)
        names.append(plugin.name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Glow (m)"), QStringLiteral("One")}));
    // Nine plugins give two captures and two skips. The family that already has a picture is
    // dropped without a reason, and the two shells share one entry.
    ASSERT_EQ(skipped.size(), 2);
    EXPECT_EQ(skipped[0].plugin, crashed);
    EXPECT_EQ(skipped[0].reason, QStringLiteral("a fait planter l'app lors d'une capture précédente — marqué « à "
                                                "capturer via Logic Pro »"));
    EXPECT_TRUE(skipped[1].hasDefaultVisual);
    EXPECT_TRUE(skipped[1].reason.endsWith(QStringLiteral(" — visuel Waves par défaut affiché")));

    // Of two families sharing a key, the first in display order is taken, whatever the list's order.
    EXPECT_EQ(service.capturePlan({second, pictured, first}).first, QList<AudioPlugin>{first});

    // With existing pictures included, the same family is planned again, and again through its AU
    // rather than its VST3.
    service.setIncludeExisting(true);
    std::tie(capture, skipped) = service.capturePlan({pictured, picturedAU});
    EXPECT_EQ(capture, QList<AudioPlugin>{picturedAU});
}

TEST_F(CaptureSelectionTest, AnEmptyBatchSumsUpInTheSingularAndOnlySaysSo) {
    // Starts from the other mode so that the switch back to audioUnit, checked below, is visible
    // even though nothing is captured.
    service.setMode(Service::Mode::daw);
    service.startCapture({});
    // Zero takes the singular in French, and the native and VST parts of the summary are left out
    // when their counts are zero.
    EXPECT_EQ(journalSince(0),
              QStringList{QStringLiteral(
                  "Sélection : 0 plugin à capturer hors Logic, 0 plugin tiers sans image non capturé.")});
    EXPECT_EQ(service.lastMessage(), QStringLiteral("Aucun plugin à capturer."));
    EXPECT_EQ(service.mode(), Service::Mode::audioUnit);
    EXPECT_TRUE(runs.isEmpty());
}

TEST_F(CaptureSelectionTest, ABatchSumsUpItsChoiceThenStarts) {
    AudioPlugin native = PluginFixture::au("Channel EQ", "Apple");
    native.isNativeDAWPlugin = true;
    const AudioPlugin eligible = PluginFixture::au("Echo", "Acme");
    const AudioPlugin vstA = PluginFixture::vst3("Alpha", "Acme");
    const AudioPlugin vstB = PluginFixture::vst3("Beta", "Acme");
    // A mark set by hand does not exclude the plugin: the batch tries it again and names it in the
    // journal, unlike one marked by a crash.
    service.markForDAWCapture(eligible);

    // The second argument describes the hidden plugins and only feeds the first journal line.
    service.startCapture({native, vstA, vstB, eligible}, QStringLiteral("2 plugins masqués"));
    // The order is part of the check: visibility note, summary, retried marks, then the start
    // line. The four plugins split into one eligible, one native and two VST3 without an AU.
    EXPECT_EQ(journalSince(0),
              (QStringList{
                  QStringLiteral("Capture groupée : seuls les plugins visibles sont concernés — 2 plugins masqués."),
                  QStringLiteral("Sélection : 1 plugin à capturer hors Logic, 0 plugin tiers sans image non capturé, 1 "
                                 "plugin natif (via Logic Pro), 2 plugins VST3/VST2 sans AU (à capturer via Logic "
                                 "Pro)."),
                  QStringLiteral("1 plugin marqué « à capturer via Logic Pro » retenté hors Logic : Echo."),
                  QStringLiteral("──── Capture automatique de 1 visuel (instanciation hors processus)"),
              }));
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].first, QList<AudioPlugin>{eligible});
    EXPECT_TRUE(runs[0].second);
    EXPECT_TRUE(service.isRunning());
    EXPECT_EQ(service.total(), 1);

    // A second start while running does nothing.
    const size_t lines = h.center.entries().size();
    service.startCapture({eligible});
    EXPECT_EQ(h.center.entries().size(), lines);
}

TEST_F(CaptureSelectionTest, ALaunchFromTheDesktopRefusesAfterTheSummary) {
    // The service holds a pointer to the bundle, so a path changed after construction is still the
    // one used at start.
    bundle.bundle.path = folder.filePath(QStringLiteral("Desktop/LogicOrvane.app"));
    const AudioPlugin echo = PluginFixture::au("Echo", "Acme");
    const AudioPlugin other = PluginFixture::au("Other", "Acme");
    h.defaults.set(Service::inFlightKey, other.componentKey());
    service.recoverInterruptedCapture();
    // Recovery has already written its own crash line, so counting begins after it.
    const size_t first = h.center.entries().size();

    // Echo remains eligible, so the refusal comes from the launch folder and not from an empty
    // selection.
    service.startCapture({echo, other});
    const QStringList lines = journalSince(first);
    // Summary, one line for the skipped plugin, then the refusal, which is also kept as the last
    // message.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1],
              QStringLiteral("Non capturé : Other (Acme) — a fait planter l'app lors d'une capture précédente "
                             "— marqué « à capturer via Logic Pro »."));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("est lancé depuis « Bureau » : macOS y interdit")));
    EXPECT_EQ(h.center.entries().back().level, LogLevel::error);
    EXPECT_EQ(h.toasts.back().style, ToastStyle::error);
    EXPECT_TRUE(h.toasts.back().message.startsWith(QStringLiteral("Capture Logic Pro — ")));
    EXPECT_EQ(service.lastMessage(), lines[2]);
    EXPECT_FALSE(service.isRunning());
    EXPECT_TRUE(runs.isEmpty());
}

} // namespace
} // namespace orvane
