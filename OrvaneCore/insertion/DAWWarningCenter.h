#pragma once
// The one DAW warning in force for the whole program. The edition's DAW watcher publishes and
// clears it and may install a re-check; the menu-bar extra and the library banner show it, the
// insertion centre asks it before each insertion. Main thread only.

#include "OrvaneCore/insertion/DAWWarning.h"
#include "platform/MainQueue.h"
#include "platform/Prompter.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class DAWWarningCenter : public QObject {
    Q_OBJECT

public:
    // `openInstallationGuide` is the alert's second button.
    DAWWarningCenter(platform::MainQueue& queue, platform::Prompter& prompter,
                     std::function<void()> openInstallationGuide, QObject* parent = nullptr);

    const std::optional<DAWWarning>& current() const { return current_; }
    // Both store the warning (none clears it), notifying only when it differs from the current one.
    void setCurrent(const std::optional<DAWWarning>& warning);
    void update(const std::optional<DAWWarning>& warning);

    // Installed by the producer of warnings, which may clear a warning that no longer holds.
    const std::function<void()>& recheck() const { return recheck_; }
    void setRecheck(std::function<void()> recheck) { recheck_ = std::move(recheck); }

    // The warning that forbids an insertion now: none when none stands, else the one left after
    // the re-check.
    std::optional<DAWWarning> warningForInsertion();
    // The warning's alert, offering the installation guide; nothing when no warning stands.
    void showAlert();

    static DAWWarningCenter& shared();
    static std::unique_ptr<DAWWarningCenter> makeShared();

signals:
    void currentChanged();

private:
    platform::MainQueue& queue_;
    platform::Prompter& prompter_;
    std::function<void()> openInstallationGuide_;

    std::optional<DAWWarning> current_;
    std::function<void()> recheck_;
};

} // namespace orvane
