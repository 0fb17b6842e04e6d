/*
 * Answers questions about one member from the lists a scan has filled, without scanning again.
 */
#include "family/MemberStatus.h"

namespace orvane::family {

std::optional<AppCopy> MemberStatus::runningDAWCopy() const {
    for (const RunningCopy& running : runningDAW) {
        if (!running.url)
            continue;
        // Copies match on the whole URL, so a running copy left out of dawCopies, such as one in
        // the trash, is passed over.
        const QUrl url = AppCopy::standardized(*running.url);
        for (const AppCopy& copy : dawCopies)
            if (copy.url == url)
                return copy;
    }
    return std::nullopt;
}

CompanionState MemberStatus::companionState() const {
    if (appCopies.empty())
        return CompanionState::missing();
    // The first copy in an Applications folder wins, even when a running copy elsewhere sorts
    // before it.
    for (const AppCopy& copy : appCopies)
        if (copy.location.isApplications())
            return CompanionState::ready(copy);
    return CompanionState::elsewhere(appCopies);
}

std::optional<AppCopy> MemberStatus::readyAppCopy() const {
    const CompanionState state = companionState();
    if (state.kind != CompanionState::Kind::ready)
        return std::nullopt;
    // ready() holds exactly one copy, so front() is valid.
    return state.copies.front();
}

} // namespace orvane::family
