/*
 * Answers the core's questions about Live by building its helpers on demand: a bridge client, a
 * catalogue, a plug-in source and a script installer, each assembled from the one stored
 * environment. An empty member there gives way to the program's shared object, so sessions, lists
 * and the diagnostic report work with the same workspace, paths and bridge settings. The capture
 * is the exception: it is made once and kept, and its callbacks come back to the driver for
 * sessions and devices. The report goes from what the disk tells to what Live itself must answer,
 * and ends early when Live does not.
 */
#include "AbletonOrvane/AbletonDAWDriver.h"

#include "AbletonOrvane/bridge/AbletonApp.h"
#include "AbletonOrvane/bridge/AbletonUserLibrary.h"
#include "AbletonOrvane/bridge/BridgeReply.h"
#include "AbletonOrvane/bridge/BridgeRequest.h"
#include "AbletonOrvane/bridge/CDecimal.h"
#include "AbletonOrvane/capture/LiveCaptureBridge.h"
#include "AbletonOrvane/capture/LiveVisualCapture.h"
#include "AbletonOrvane/capture/LiveWindows.h"
#include "AbletonOrvane/driver/AbletonInsertionError.h"
#include "AbletonOrvane/driver/AbletonSession.h"
#include "OrvaneCore/capture/ScreenCapture.h"
#include "OrvaneCore/capture/ScreenCapturePermission.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/insertion/AccessibilityPermission.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/Plural.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/French.h"
#include "platform/ax/Accessibility.h"

#include <QDir>

namespace orvane::live {

namespace {

QString languageText() {
    return QStringLiteral("non exposée par l'API de Live (sans effet sur l'insertion)");
}

// Shared by the summary, the report header and the report body, so the three name the same
// identifier that the search uses.
QString searchedIdentifier() {
    return French::quoted(AbletonApp::bundleIdentifier());
}

} // namespace

AbletonDAWDriver::AbletonDAWDriver(Environment environment) : environment_(std::move(environment)) {}

// Defined here because the header only declares LiveVisualCapture: destroying the unique_ptr that
// holds it needs the complete type.
AbletonDAWDriver::~AbletonDAWDriver() = default;

// The environment's pointers are borrowed, not owned: an object given there must outlive the
// driver and whatever the driver builds with it.
const platform::Workspace& AbletonDAWDriver::workspace() const {
    return environment_.workspace ? *environment_.workspace : platform::Workspace::shared();
}

const platform::AppPaths& AbletonDAWDriver::paths() const {
    return environment_.paths ? *environment_.paths : platform::AppPaths::shared();
}

BridgeClient AbletonDAWDriver::client() const {
    return BridgeClient(environment_.client);
}

// A new catalogue on each call, but with the same Memory object behind it, the given one or the
// shared one. The fallbacks for folder, memory and clock are settled here, so the catalogue
// receives real objects.
LiveNativeCatalog AbletonDAWDriver::catalog() const {
    const Environment& e = environment_;
    return LiveNativeCatalog(client(), e.folder.isEmpty() ? Orvane::supportDirectory() : e.folder,
                             e.memory ? *e.memory : LiveNativeCatalog::Memory::shared(), workspace(), paths(),
                             e.clock ? *e.clock : platform::Clock::shared());
}

// Unlike catalog(), this passes the folder and the pointers on as they stand, empty or null
// included; only the defaults, the paths and the client are settled here. A new member of the
// environment that the list needs must be copied in this method too.
LivePluginSource AbletonDAWDriver::source() const {
    const Environment& e = environment_;
    LivePluginSource::Environment lists;
    lists.client.emplace(client());
    lists.folder = e.folder;
    lists.memory = e.memory;
    lists.workspace = e.workspace;
    lists.clock = e.clock;
    lists.queue = e.queue;
    lists.rescan = e.rescanLibrary;
    return LivePluginSource(e.defaults ? *e.defaults : platform::UserDefaults::standard(), paths(), lists);
}

RemoteScriptInstaller AbletonDAWDriver::installer() const {
    return RemoteScriptInstaller(environment_.resources, {}, platform::Prompter::shared(), paths());
}

std::shared_ptr<platform::RunningApplication> AbletonDAWDriver::runningApplication() const {
    return AbletonApp::runningApplication(workspace());
}

QString AbletonDAWDriver::notRunningMessage() const {
    return QStringLiteral(
        "Ableton Live n'est pas lancé. Ouvrez Live (et un Set), sélectionnez une piste, puis réessayez.");
}

std::shared_ptr<DAWVisualCapture> AbletonDAWDriver::visualCapture() const {
    // The capture lives as long as the driver, which outlives every caller: nothing to release.
    return std::shared_ptr<DAWVisualCapture>(&capture(), [](DAWVisualCapture*) {});
}

// A capture given in the environment wins and leaves the once-flag untouched, so the driver then
// never makes its own.
LiveVisualCapture& AbletonDAWDriver::capture() const {
    if (environment_.capture)
        return *environment_.capture;
    // Callers that arrive together wait until one of them has made the capture, then all get the
    // same object. Should makeCapture() throw, the flag stays unset and the next call tries again.
    std::call_once(captureMade_, [this] { capture_ = makeCapture(); });
    return *capture_;
}

// Wires the capture to its collaborators. The statics below are built in order, since the windows
// take the screen and the permission made just before them. The lambdas hold this driver's
// address, which stays valid because the driver owns the capture.
std::unique_ptr<LiveVisualCapture> AbletonDAWDriver::makeCapture() const {
    const Environment& e = environment_;
    // The program's own workspace, which the screen permission may open a setting in.
    platform::Workspace& live = platform::Workspace::shared();
    platform::MainQueue& queue = e.queue ? *e.queue : platform::MainQueue::shared();
    platform::Clock& clock = e.clock ? *e.clock : platform::Clock::shared();
    InsertionCenter& insertions = e.insertions ? *e.insertions : InsertionCenter::shared();
    // Process-long and never destroyed: a run left to the end of the process may still use them.
    static auto* screen = new ScreenCapture(platform::ScreenCapture::shared());
    static auto* permission = new ScreenCapturePermission(platform::ScreenCapture::shared(), live);
    static auto* windows = new LiveWindows(platform::WindowList::shared(), live, *screen, *permission, clock, queue);
    static const auto* bridge = new LiveCaptureBridge(client(), source(), insertions, queue, live, e.reloadLibrary);

    // The runner is the capture's own batch start, known once the capture is made.
    auto self = std::make_shared<LiveVisualCapture*>(nullptr);
    // The runner needs a pointer to an object that does not exist until make_unique returns, so it
    // keeps a shared holder that is filled right afterwards. It must not be called while the
    // capture is being constructed, when the holder is still null. The holder does not own the
    // capture, so no ownership cycle arises.
    auto capture = std::make_unique<LiveVisualCapture>(
        VisualCaptureService::shared(), ThumbnailStore::shared(), insertions, live,
        [self](const QList<AudioPlugin>& plugins) { (*self)->runBatch(plugins); }, paths(),
        LiveVisualCapture::ItemCapture{
            *windows,
            *bridge,
            [this](const QString& key) { return catalog().device(key); },
            e.libraryPlugins,
            [this](qint64 processIdentifier, DAWSession::Log log) {
                // Goes past makeSession(), whose result is known only as a DAWSession, to hand
                // over Live's own session type.
                return makeLiveSession(processIdentifier, std::move(log));
            },
            platform::ax::Accessibility::shared(),
            AccessibilityPermission::shared().settingName(),
            clock,
            queue,
            platform::Prompter::shared(),
            platform::SystemInfo::shared(),
            platform::MainBundle::shared(),
        });
    *self = capture.get();
    return capture;
}

QString AbletonDAWDriver::installationSummary() const {
    const auto installations = AbletonApp::installations(workspace(), paths());
    QString text;
    if (installations.empty()) {
        text = QStringLiteral("Ableton Live introuvable (identifiant %1)").arg(searchedIdentifier());
    } else {
        // The list comes sorted with the running copy first, then the newest, so the front one is
        // the copy worth describing in full.
        text = installations.front().summaryLine();
        QStringList others;
        // Starts at 1 because the front copy is already told. With 12.1 running and 11.3 closed,
        // the full line describes 12.1 and the suffix names 11.3 alone; a copy without a version
        // shows "?".
        for (size_t i = 1; i < installations.size(); ++i)
            others << installations[i].name + QLatin1Char(' ') + installations[i].version.value_or(QStringLiteral("?"));
        if (!others.isEmpty())
            text += QStringLiteral(" ; autres copies : ") + others.join(QStringLiteral(", "));
    }
    return text + QStringLiteral(" — ") + installer().summary();
}

std::unique_ptr<DAWSession> AbletonDAWDriver::makeSession(qint64 processIdentifier, DAWSession::Log log) const {
    return makeLiveSession(processIdentifier, std::move(log));
}

// The process identifier is ignored: the session gets a bridge client and the workspace instead.
// Client, catalogue and source are built anew for each session.
std::unique_ptr<AbletonSession> AbletonDAWDriver::makeLiveSession(qint64, DAWSession::Log log) const {
    const Environment& e = environment_;
    return std::make_unique<AbletonSession>(std::move(log), client(), catalog(), source(), e.reloadLibrary,
                                            e.queue ? *e.queue : platform::MainQueue::shared(), workspace(), paths());
}

std::shared_ptr<const DAWInsertionError> AbletonDAWDriver::insertionError(std::exception_ptr error) const {
    return std::make_shared<AbletonInsertionError>(AbletonInsertionError::from(std::move(error)));
}

QList<StripCleanup> AbletonDAWDriver::stripCleanups() const {
    return {StripCleanup::audioFX, StripCleanup::instrument, StripCleanup::all};
}

QString AbletonDAWDriver::diagnosticTitle() const {
    return QStringLiteral("Ableton Live — diagnostic (installation, Remote Script, navigateur)");
}

// Neither the process nor the accessibility permission changes the answer, so both arguments stay
// unnamed.
QString AbletonDAWDriver::languageSummary(std::optional<qint64>, bool) const {
    return languageText();
}

QStringList AbletonDAWDriver::diagnosticHeaderLines(const QString& language) const {
    return {QStringLiteral("Ableton Live : ") + installationSummary(),
            QStringLiteral("Identifiant de Live cherché : %1").arg(searchedIdentifier()),
            QStringLiteral("Langue de Live : ") + language};
}

std::shared_ptr<NativePluginCatalog> AbletonDAWDriver::nativeCatalog() const {
    return std::make_shared<LiveNativeCatalog>(catalog());
}

std::shared_ptr<DAWPluginSource> AbletonDAWDriver::pluginSource() const {
    return std::make_shared<LivePluginSource>(source());
}

// Native devices are tested against a closed list, other plug-ins by exclusion. A native MIDI
// effect is therefore accepted while an external MIDI processor is refused, and a type outside the
// three listed is refused for a native device yet accepted for an external plug-in.
bool AbletonDAWDriver::canInsert(const AudioPlugin& plugin) const {
    const PluginType type = plugin.effectiveType();
    if (plugin.isNativeDAWPlugin)
        return type == PluginType::instrument || type == PluginType::effect || type == PluginType::midiProcessor;
    return type != PluginType::midiProcessor;
}

// Only the two types with a wording of their own are named; nullopt leaves the others to the
// caller.
std::optional<QString> AbletonDAWDriver::typeLabel(PluginType type) const {
    if (type == PluginType::midiProcessor)
        return QStringLiteral("Effet MIDI");
    if (type == PluginType::effect)
        return QStringLiteral("Effet audio");
    return std::nullopt;
}

// Collects lines section by section, with empty strings as blank separators. The first two
// sections come before any request of this method to the bridge, so a report made without Live
// still holds them.
QString AbletonDAWDriver::diagnosticReport(qint64) const {
    QStringList lines{QStringLiteral("== Installation ==")};
    const auto installations = AbletonApp::installations(workspace(), paths());
    if (installations.empty())
        lines << QStringLiteral("Aucune copie d'Ableton Live trouvée.");
    for (const auto& installation : installations)
        lines << QStringLiteral("• ") + installation.summaryLine();
    lines << QStringLiteral("Identifiant cherché : %1").arg(searchedIdentifier());
    QString language = QStringLiteral("Langue de Live : ") + languageText();
    // The language of the native device names is added only when a cached catalogue exists and
    // records one.
    if (const auto cache = catalog().cachedCatalog(); cache && cache->language)
        language += QStringLiteral(" ; noms des appareils natifs : ") + *cache->language;
    lines << language << QString();

    lines << QStringLiteral("== User Library et Remote Script ==") << installer().summary();
    const auto location = AbletonUserLibrary::location(paths());
    if (location.kind == AbletonUserLibrary::Location::Kind::found)
        lines << QStringLiteral("Dossier du script : ") +
                     QDir::toNativeSeparators(QDir::cleanPath(RemoteScriptInstaller::scriptFolder(location.path)));
    lines << QString();

    const BridgeClient bridge = client();
    // To be called only inside a catch block: std::current_exception() is null elsewhere. Both
    // requests below share it, so their failures read alike.
    const auto failed = [&] {
        return QStringLiteral("✗ ") +
               AbletonInsertionError::fromBridgeError(std::current_exception(), workspace()).message();
    };
    lines << QStringLiteral("== Remote Script : ping ==");
    try {
        // The ping goes first so that a bridge that does not answer ends the report here, without
        // the wait for the browser walk.
        lines << BridgeClient::jsonText(bridge.send(BridgeRequest::ping(), BridgeRequest::diagnosticPingTimeout));
    } catch (...) {
        lines << failed();
        return lines.join(QLatin1Char('\n'));
    }
    lines << QString() << QStringLiteral("== Navigateur de Live : plugins par format (Plug-ins, profondeur 5) ==");

    platform::Clock& clock = environment_.clock ? *environment_.clock : platform::Clock::shared();
    // Taken right before the request, so that the elapsed time covers the whole round trip.
    const auto started = clock.now();
    // Declared outside the try block because the lines after it read the reply.
    BridgeReply reply;
    try {
        reply = bridge.send(BridgeRequest::browserStats(), BridgeRequest::browserStatsTimeout);
    } catch (...) {
        lines << failed();
        return lines.join(QLatin1Char('\n'));
    }
    const double elapsed = std::chrono::duration<double>(clock.now() - started).count();
    // A reply without "formats" gives no lines, and a format with missing fields still gets its
    // line, with "?" for the name and 0 for the counts and the duration.
    for (const BridgeReply& format : reply.objects(QStringLiteral("formats")).value_or(std::vector<BridgeReply>{}))
        lines << QStringLiteral("• %1 : %2, %3, parcours en %4 s")
                     .arg(format.string(QStringLiteral("name"), QStringLiteral("?")),
                          Plural::counted(format.integer(QStringLiteral("loadable")).value_or(0),
                                          QStringLiteral("plugin chargeable"), QStringLiteral("plugins chargeables")),
                          Plural::counted(format.integer(QStringLiteral("items")).value_or(0),
                                          QStringLiteral("élément")),
                          CDecimal::fixed(format.number(QStringLiteral("duration_s")).value_or(0), 2));
    // Two measures side by side: the time Live reports for its walk and the one timed here. If
    // Live reports 1.5 s and the round trip took 1.8 s, the remaining 0.3 s went into everything
    // around the walk.
    lines << QStringLiteral("Durée du parcours dans Live : %1 s (aller-retour complet : %2 s)")
                 .arg(CDecimal::fixed(reply.number(QStringLiteral("duration_s")).value_or(0), 2),
                      CDecimal::fixed(elapsed, 2));
    return lines.join(QLatin1Char('\n'));
}

} // namespace orvane::live
