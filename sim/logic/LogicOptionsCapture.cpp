// The simulated Logic program's options of what a batch capture meets, each taking a value: the
// Library button, undo steps that do nothing, Logic quitting at a set moment, the user at work
// and the Mixer refusing a selection.

#include "sim/logic/LogicOptions.h"

namespace orvane::sim::logic {

namespace {

// Reads six command-line options into LogicOptions: isCaptureOption tells whether a name is in the
// list below, and readCaptureOption checks the value and stores it. A refused value leaves the
// options as they were and comes back as the reason; an empty optional means success. A name that
// matches no earlier test falls to the last branch, so isCaptureOption has to be asked first, and
// a name added to the list needs its own branch.
const QStringList names{
    QStringLiteral("--library-button"), QStringLiteral("--stuck-undo"),  QStringLiteral("--stack-undo"),
    QStringLiteral("--quit-on"),        QStringLiteral("--user-action"), QStringLiteral("--mixer-selection-refused"),
};

// "insertion2:rename 3=Piano", "1500ms:delete 4", "insertion1:close-main-window".
std::optional<LogicOptions::UserAction> userActionOf(const QString& text) {
    using Does = LogicOptions::UserAction::Does;
    LogicOptions::UserAction action;
    const QString when = text.section(u':', 0, 0);
    // Takes all that follows the first colon, so a new track name may hold colons:
    // "insertion2:rename 3=A:B" gives "rename 3=A:B".
    const QString what = text.section(u':', 1);
    if (when.startsWith(QLatin1String("insertion"))) {
        // 9 is the length of "insertion", so "insertion2" leaves "2". The range check that follows
        // also keeps the cast to int within bounds.
        const auto count = LogicOptions::wholeNumber(when.mid(9));
        if (!count || *count < 1 || *count > 10000)
            return std::nullopt;
        action.afterInsertion = int(*count);
    } else if (when.endsWith(QLatin1String("ms"))) {
        const auto ms = LogicOptions::wholeNumber(when.chopped(2));
        if (!ms)
            return std::nullopt;
        action.at = std::chrono::milliseconds(*ms);
    } else {
        return std::nullopt;
    }
    const QString verb = what.section(u' ', 0, 0);
    const QString rest = what.section(u' ', 1);
    // The range is tested on the 64-bit value, before the cast, so a huge number is refused rather
    // than cut. The branches below call this once to check and once to read.
    const auto track = [](const QString& number) {
        const auto value = LogicOptions::wholeNumber(number);
        return value && *value >= 1 && *value <= 100000 ? std::optional<int>(int(*value)) : std::nullopt;
    };
    if (what == QLatin1String("close-main-window")) {
        action.does = Does::closeMainWindow;
    } else if (verb == QLatin1String("delete") && track(rest)) {
        action.does = Does::deleteTrack;
        action.track = *track(rest);
    } else if (verb == QLatin1String("rename") && track(rest.section(u'=', 0, 0)) && !rest.section(u'=', 1).isEmpty()) {
        action.does = Does::renameTrack;
        action.track = *track(rest.section(u'=', 0, 0));
        // All that follows the first equals sign, spaces included: "rename 3=Grand Piano" gives
        // track 3 and "Grand Piano".
        action.name = rest.section(u'=', 1);
    } else {
        return std::nullopt;
    }
    return action;
}

} // namespace

bool LogicOptions::isCaptureOption(const QString& name) {
    return names.contains(name);
}

std::optional<QString> LogicOptions::readCaptureOption(const QString& name, const QString& given,
                                                       LogicOptions& options) {
    using When = SimulatedLogic::QuitMoment::When;
    if (name == QLatin1String("--library-button")) {
        if (given != QLatin1String("stuck") && given != QLatin1String("works"))
            return QStringLiteral("expected stuck or works");
        options.libraryButtonStuck = given == QLatin1String("stuck");
    } else if (name == QLatin1String("--stuck-undo")) {
        // Repeated options add up here, while the single-valued ones keep the last value given.
        options.stuckUndos.append(given);
    } else if (name == QLatin1String("--stack-undo")) {
        if (given != QLatin1String("once") && given != QLatin1String("never"))
            return QStringLiteral("expected once or never");
        options.stackUndone = given == QLatin1String("once");
    } else if (name == QLatin1String("--quit-on")) {
        // "insertion:3" gives 3. The two forms without a colon ignore this and store a count of 1.
        const auto count = LogicOptions::wholeNumber(given.section(u':', 1));
        if (given == QLatin1String("new-track"))
            options.quitMoment = SimulatedLogic::QuitMoment{When::newTrack, 1};
        else if (given == QLatin1String("delete-track"))
            options.quitMoment = SimulatedLogic::QuitMoment{When::deleteTrack, 1};
        else if (given.section(u':', 0, 0) == QLatin1String("insertion") && count && *count >= 1 && *count <= 10000)
            options.quitMoment = SimulatedLogic::QuitMoment{When::insertion, int(*count)};
        else
            return QStringLiteral("expected insertion:<n>, new-track or delete-track, not ") + given;
    } else if (name == QLatin1String("--user-action")) {
        const auto action = userActionOf(given);
        if (!action)
            return QStringLiteral("expected insertion<n>|<ms>ms:rename <track>=<name>|delete <track>|"
                                  "close-main-window, not ") +
                   given;
        options.userActions.append(*action);
    } else {
        // Only --mixer-selection-refused is left for this branch. The flag tells text that is no
        // number from a real value: "-25200" passes, "0" and "abc" do not.
        bool number = false;
        const int error = given.toInt(&number);
        if (!number || error >= 0)
            return QStringLiteral("expected a negative accessibility error, not ") + given;
        options.mixerSelectionRefused = platform::ax::Error(error);
    }
    return std::nullopt;
}

} // namespace orvane::sim::logic
