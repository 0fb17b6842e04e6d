/*
 * Takes the picture of an Audio Unit's interface: the unit is checked against the registry,
 * instantiated out of process, asked for its view, shown in a host window, photographed and
 * stored. captureAudioUnit drives this on the calling thread, while the window work, the settle
 * delay and the photograph go through queue().invoke. Failures leave as CaptureError and a
 * cancelled wait as CaptureCancelled; a cleanup object then undoes whatever had been started. The
 * checks come first, so a plugin that fails them leaves nothing to undo.
 */
#include "OrvaneCore/capture/CaptureCancelled.h"
#include "OrvaneCore/capture/CaptureHostWindow.h"
#include "OrvaneCore/capture/ScreenCapture.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/model/CaptureError.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/French.h"
#include "platform/ComponentRegistry.h"
#include "platform/UserDefaults.h"

#include <algorithm>

namespace orvane {

namespace {

using Case = CaptureError::Case;

const QString crashedInService =
    QStringLiteral("connexion XPC avec AUHostingService interrompue (le plugin a planté dans le service)");

// Undoes what one capture started, on every way out, in this order: the window, the unit, the
// watcher, and last the in-flight key.
struct CaptureCleanup {
    VisualCaptureService& service;
    platform::MainQueue& queue;
    platform::UserDefaults& defaults;
    // Both flags are raised right after their step succeeds, so the destructor undoes what really
    // took place and an early throw skips the rest.
    bool keyWritten = false;
    bool shown = false;
    AUHost::Unit unit{};
    std::shared_ptr<AUHost::InvalidationWatcher> watcher{};

    ~CaptureCleanup() {
        // The window shows a view that came from the unit, so it has to close before the unit is
        // released.
        if (shown)
            queue.invoke([this] { service.closeHostWindow(); });
        if (unit)
            AUHost::release(std::move(unit));
        if (watcher)
            watcher->stop();
        // While present, the key names a component whose capture or teardown is unfinished; a
        // process that dies before this point leaves it in the defaults.
        if (keyWritten)
            defaults.remove(VisualCaptureService::inFlightKey);
    }
};

// A negative value becomes a zero wait: -2.0 gives the same duration as 0.0.
platform::Clock::Duration seconds(double value) {
    return std::chrono::duration_cast<platform::Clock::Duration>(std::chrono::duration<double>(std::max(value, 0.0)));
}

} // namespace

QString VisualCaptureService::captureAudioUnit(const AudioPlugin& plugin, const platform::CancellationToken& cancel) {
    const auto driver = Orvane::driver();
    if (plugin.isNativeDAWPlugin)
        throw CaptureError(Case::invalidComponent, QStringLiteral("plugin natif %1 : capture via %2 uniquement")
                                                       .arg(French::de(driver->displayName()), driver->shortName()));
    const std::optional<ComponentCodes> codes = plugin.componentCodes();
    if (!codes)
        throw CaptureError(Case::invalidComponent,
                           plugin.registryMismatchText() + QStringLiteral(" — codes illisibles"));
    const platform::ComponentRegistry::Description registered{codes->type, codes->subtype, codes->manufacturer};
    const auto components = registry().components();
    if (std::none_of(components.begin(), components.end(),
                     [&](const platform::ComponentRegistry::Component& c) { return c.description == registered; }))
        throw CaptureError(Case::invalidComponent,
                           plugin.registryMismatchText() +
                               QStringLiteral(" — aucun composant de macOS ne correspond à cette description"));
    if (!permission_.isGranted())
        throw CaptureError(Case::permissionDenied);

    // Declared before the host and the view, so it is destroyed after them, on a return as on a
    // throw.
    CaptureCleanup cleanup{*this, queue(), defaults_};
    defaults_.set(inFlightKey, plugin.componentKey());
    cleanup.keyWritten = true;
    const bool midi = plugin.effectiveType() == PluginType::midiProcessor;
    AUHost host = this->host();
    cleanup.watcher = host.makeWatcher();
    const QString& name = plugin.name;

    try {
        cleanup.unit = host.instantiateOutOfProcess({codes->type, codes->subtype, codes->manufacturer, 0, 0},
                                                    *cleanup.watcher, instantiationTimeout);
    } catch (const AUHost::Failure& failure) {
        cleanup.watcher->clearHandler();
        logFromRun(LogLevel::warning,
                   QStringLiteral("%1 : instanciation hors processus impossible — %2.").arg(name, failure.text()));
        // The timeout is tested first, so a MIDI processor that times out is reported as a timeout
        // and not as a failed MIDI instantiation.
        if (failure.kind() == AUHost::Failure::Case::timeout)
            throw CaptureError(Case::outOfProcessTimeout, failure.text());
        if (midi)
            throw CaptureError(Case::midiFXInstantiationFailed);
        throw CaptureError(Case::outOfProcess, failure.text());
    }
    cleanup.watcher->clearHandler();

    // A failed preparation does not end the capture, since the view may still be available; an
    // invalidated watcher, checked just after, does.
    const AUHost::Preparation preparation = host.prepareRendering(cleanup.unit, name, renderTimeout);
    if (const auto* failure = std::get_if<AUHost::Failure>(&preparation))
        logFromRun(LogLevel::warning,
                   QStringLiteral("%1 : initialisation du rendu impossible (%2), demande de l'interface quand même.")
                       .arg(name, failure->text()));
    else
        logFromRun(LogLevel::info,
                   QStringLiteral("%1 : ressources de rendu allouées (%2).").arg(name, std::get<QString>(preparation)));
    if (cleanup.watcher->isInvalidated())
        throw CaptureError(Case::outOfProcess, crashedInService + QStringLiteral(" (pendant l'initialisation)"));

    AUHost::View view;
    try {
        view = host.requestView(cleanup.unit, *cleanup.watcher, viewTimeout);
    } catch (const AUHost::Failure& failure) {
        cleanup.watcher->clearHandler();
        // A unit without an interface gets its own error and no log line; other failures are
        // logged and carry their text.
        if (failure.kind() == AUHost::Failure::Case::noView)
            throw CaptureError(midi ? Case::midiFXNoInterface : Case::noInterface);
        logFromRun(LogLevel::warning, QStringLiteral("%1 : interface indisponible — %2.").arg(name, failure.text()));
        throw CaptureError(failure.kind() == AUHost::Failure::Case::timeout ? Case::outOfProcessTimeout
                                                                            : Case::outOfProcess,
                           failure.text());
    }
    cleanup.watcher->clearHandler();

    // The lambda returns an address because returning the reference through a deduced type would
    // ask for a copy of the window.
    const CapturableWindow* window = queue().invoke([&] { return &showHostWindow(view, name); });
    cleanup.shown = true;
    // The settle delay is read when each wait starts: the sheet may change it during a run.
    const auto settle = [&](double minimum) {
        // The longer of the two wins: with a minimum of 2 s, a delay of 3 s waits 3 s and a delay
        // of 1 s waits 2 s.
        const double delay = queue().invoke([this] { return settleDelay_; });
        // The token is passed nowhere else in this method, so a cancellation requested during
        // instantiation or the view request is acted on at the first wait.
        if (!clock().sleep(seconds(std::max(delay, minimum)), cancel))
            throw CaptureCancelled();
        if (cleanup.watcher->isInvalidated())
            throw CaptureError(Case::outOfProcess,
                               crashedInService + QStringLiteral(" (à l'affichage de l'interface)"));
    };
    settle(0);
    QImage picture = photograph(*window);
    // An interface may still be drawing at the first shot, so a blank picture earns one longer
    // wait and one retry; a second blank one is an error and is not stored.
    if (ScreenCapture::isBlank(picture)) {
        settle(secondShotMinimumDelay);
        picture = photograph(*window);
        if (ScreenCapture::isBlank(picture))
            throw CaptureError(Case::blankCapture);
    }
    // The store encodes on the calling thread, which keeps the main thread free.
    thumbnails_.save(picture, plugin);
    return QStringLiteral("Captured OK (%1×%2 px, hors processus)")
        .arg(QString::number(picture.width()), QString::number(picture.height()));
}

// Tries the preferred, frame and fitting sizes in turn, refusing one if either side is too small,
// then falls back to the initial size. The upper bound clamps each side separately, so proportions
// may change: under a 2000×1500 limit, 3000×500 would become 2000×500.
QSize VisualCaptureService::hostContentSize(const AUHost::View& view) {
    const auto tooSmall = [](QSize size) { return size.width() < minimumViewSide || size.height() < minimumViewSide; };
    QSize size = view.preferredSize;
    if (tooSmall(size))
        size = view.frameSize;
    if (tooSmall(size))
        size = view.fittingSize;
    if (tooSmall(size))
        size = initialHostSize;
    return size.boundedTo(maximumHostSize);
}

// Must run on the main queue. Any earlier window is closed first, so hostWindow_ refers to the
// latest one shown.
const CapturableWindow& VisualCaptureService::showHostWindow(const AUHost::View& view, const QString& title) {
    closeHostWindow();
    hostWindow_ = &hostWindows().show(view.picture, hostContentSize(view), title);
    return *hostWindow_;
}

void VisualCaptureService::closeHostWindow() {
    if (!hostWindow_)
        return;
    // Cleared before the close, so a repeated or nested call returns at once.
    hostWindow_ = nullptr;
    hostWindows().close();
}

// An exception is caught on the main queue and rethrown on the calling thread, so that it does not
// have to cross invoke.
QImage VisualCaptureService::photograph(const CapturableWindow& window) {
    std::exception_ptr error;
    QImage picture = queue().invoke([&] {
        try {
            return ScreenCapture(screen()).capture(window);
        } catch (...) {
            error = std::current_exception();
            return QImage();
        }
    });
    if (error)
        std::rethrow_exception(error);
    return picture;
}

} // namespace orvane
