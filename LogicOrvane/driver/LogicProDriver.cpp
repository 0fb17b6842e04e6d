#include "LogicOrvane/driver/LogicProDriver.h"

#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicApp.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "LogicOrvane/driver/StripCleaner.h"
#include "OrvaneCore/model/Plural.h"

#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <exception>
#include <stdexcept>

namespace orvane::logic {

LogicProDriver::LogicProDriver(qint32 pid, Log log, LogicServices services)
    : pid(pid), app(AXNode::application(pid)), log(std::move(log)),
      services_(services), context_{app, services_.clock, this->log, services_.defaults},
      labels_(context_, services_.workspace, services_.paths), browser_(context_),
      menuSearch_(context_, labels_, services_.captureGuard), trackList_(context_, browser_),
      strips_(context_, browser_, trackList_,
              [this](const AXNode& strip, const std::optional<QList<ElementWithSnapshot>>& children) {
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

template <typename Work> auto LogicProDriver::journaled(Work&& work) {
    try {
        return work();
    } catch (const InsertionError&) {
        throw;
    } catch (const std::exception& error) {
        log(LogLevel::error, QStringLiteral("Erreur inattendue du pilote Logic : ") + QString::fromUtf8(error.what()));
        throw;
    }
}

void LogicProDriver::logEnvironment() {
    journaled([&] {
        log(LogLevel::info, QStringLiteral("Logic utilisé : ") + LogicApp::installationSummary(services_.workspace));
        log(LogLevel::info, QStringLiteral("Langue de Logic : ") + labels_.language().summary);
    });
}

QString LogicProDriver::insert(const InsertionRequest& request) {
    return journaled([&]() -> QString {
        newTrackReselections_.start();
        strips_.forgetChoice();
        const auto forget = qScopeGuard([this] {
            windows_.finishWork();
            announcedStrip_.reset();
        });
        try {
            return insertIntoSelectedStrip(request, std::nullopt);
        } catch (const InstrumentTrackNeeded& needed) {
            return insertOnNewTrack(request, needed);
        }
    });
}

QString LogicProDriver::clear(StripCleanup cleanup) {
    return journaled([&] { return cleaner().clear(cleanup); });
}

bool LogicProDriver::confirmNewInstrumentTrack(const QString& track, const QString& what, const QString& plugin) {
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

bool LogicProDriver::logicHasQuit() const {
    if (app.role())
        return false;
    const auto running = LogicApp::runningApplication(services_.workspace);
    return !running || running->processIdentifier() != pid;
}

CaptureGuard* LogicProDriver::captureGuard(const InsertionRequest& request) const {
    return request.isCapture ? services_.captureGuard : nullptr;
}

std::optional<QString> LogicProDriver::testTrack() const {
    return services_.captureGuard ? services_.captureGuard->testTrack() : std::nullopt;
}

} // namespace orvane::logic
