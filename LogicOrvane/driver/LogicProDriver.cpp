/*
 * Wires the parts of a session together and holds its short entry points. The parts share one
 * context built from the application element, the clock, the journal and the defaults, and reach
 * back into the driver through callbacks. Journal and clean-up calls log unexpected errors before
 * passing them on, while questions to the user are handed to the main thread.
 */
#include "LogicOrvane/driver/LogicProDriver.h"

#include "LogicOrvane/driver/LogicApp.h"
#include "LogicOrvane/driver/StripCleaner.h"

namespace orvane::logic {

// Members are initialised in the order the class declares them, and later parts take references to
// earlier ones, so that order must be kept. The context takes this->log because the parameter of
// the same name has already been moved from.
LogicProDriver::LogicProDriver(qint32 pid, Log log, LogicServices services)
    : pid(pid), app(AXNode::application(pid)), log(std::move(log)),
      services_(services), context_{app, services_.clock, this->log, services_.defaults},
      labels_(context_, services_.workspace, services_.paths), browser_(context_),
      menuSearch_(context_, labels_, services_.captureGuard), trackList_(context_, browser_),
      strips_(context_, browser_, trackList_,
              [this](const AXNode& strip, const std::optional<QList<ElementWithSnapshot>>& children) {
                  // The callback holds this driver's address, so the object has to stay where it
                  // was built.
                  return stripSlots(strip, children);
              }),
      windows_(context_, labels_, trackList_, strips_,
               {[this](LogicLabel menu, LogicLabel item) { return pressMenuBarItem(menu, item); },
                [this] { return browserPanelState(); }, [this](bool open) { return setBrowserOpen(open); }}),
      selection_(
          context_, services_.input, pid, trackList_, strips_, browser_,
          {[this] { return browserPanelState(); }, [this](const AXNode& window) { return ensureTracksFocus(window); }}),
      remembered_(services_.defaults) {
    app.setMessagingTimeout(messagingTimeout);
}

void LogicProDriver::logEnvironment() {
    journaled([&] {
        log(LogLevel::info, QStringLiteral("Logic utilisé : ") + LogicApp::installationSummary(services_.workspace));
        log(LogLevel::info, QStringLiteral("Langue de Logic : ") + labels_.language().summary);
    });
}

QString LogicProDriver::clear(StripCleanup cleanup) {
    return journaled([&] { return cleaner().clear(cleanup); });
}

bool LogicProDriver::confirmNewInstrumentTrack(const QString& track, const QString& what, const QString& plugin) {
    // The calling thread waits for the answer, so the arguments captured by reference stay alive
    // while the alert is shown.
    return onMainThread([&] { return alerts().confirmNewInstrumentTrack(track, what, plugin); });
}

bool LogicProDriver::confirmInstrumentReplacement(const QString& track, const QString& instrument,
                                                  const QString& plugin) {
    return onMainThread([&] { return alerts().confirmInstrumentReplacement(track, instrument, plugin); });
}

bool LogicProDriver::confirmStackReplacement(const QString& name, const QString& dmdName,
                                             std::optional<qint64> subtracks, std::optional<qint64> regions) {
    return onMainThread([&] { return alerts().confirmStackReplacement(name, dmdName, subtracks, regions); });
}

LogicAlerts LogicProDriver::alerts() const {
    return LogicAlerts(services_.prompter, services_.defaults);
}

CaptureGuard* LogicProDriver::captureGuard(const InsertionRequest& request) const {
    return request.isCapture ? services_.captureGuard : nullptr;
}

std::optional<QString> LogicProDriver::testTrack() const {
    // Empty both without a guard and when the guard has no test track to name.
    return services_.captureGuard ? services_.captureGuard->testTrack() : std::nullopt;
}

} // namespace orvane::logic
