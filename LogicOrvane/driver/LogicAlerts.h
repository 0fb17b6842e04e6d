#pragma once
// The four decisions the Logic edition never takes for the user, each asked in an alert in front
// of Logic: the stereo utility on a Mono track, a new software-instrument track, replacing an
// instrument by a MIDI-controlled effect, replacing a Track Stack. Each answers true for the
// first, affirmative button. Run on the main thread (the sessions get there through
// LogicProDriver::onMainThread).

#include "platform/Prompter.h"
#include "platform/UserDefaults.h"

#include <QString>
#include <optional>

namespace orvane::logic {

class LogicAlerts {
public:
    // True: an instrument that cannot go on the selected track goes on a new track unasked.
    static QString alwaysCreateSetting() { return QStringLiteral("LogicAlwaysCreateInstrumentTrack"); }

    explicit LogicAlerts(platform::Prompter& prompter = platform::Prompter::shared(),
                         platform::UserDefaults& defaults = platform::UserDefaults::standard());

    // A: load Logic's stereo utility so that the effect can go on the Mono track.
    bool confirmStereoPlaceholder() const;
    // B: `what` says why the track cannot take the instrument. Its check box, ticked with the
    // first button, sets alwaysCreateSetting().
    bool confirmNewInstrumentTrack(const QString& track, const QString& what, const QString& plugin) const;
    // C: Return cancels.
    bool confirmInstrumentReplacement(const QString& track, const QString& instrument, const QString& plugin) const;
    // D: Return confirms only when nothing can be lost (no region on the main track, no sub-track).
    bool confirmStackReplacement(const QString& name, const QString& dmdName, std::optional<qint64> subtracks,
                                 std::optional<qint64> regions) const;

    // " (3 sous-pistes)".
    static QString subtrackCountText(qint64 count);

private:
    platform::Prompter& prompter_;
    platform::UserDefaults& defaults_;
};

} // namespace orvane::logic
