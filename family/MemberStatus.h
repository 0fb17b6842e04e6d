#pragma once
// What the family scanner found for one member: installed and running copies of its DAW and of
// its edition, with the answers the Hub asks of them. A snapshot: scan again for fresh answers.

#include "family/AppCopy.h"
#include "family/CompanionState.h"
#include "family/FamilyMember.h"
#include "family/RunningCopy.h"

#include <optional>
#include <vector>

namespace orvane::family {

struct MemberStatus {
    FamilyMember member;
    std::vector<AppCopy> dawCopies; // in the scanner's copy order
    std::vector<RunningCopy> runningDAW;
    std::vector<AppCopy> appCopies; // in the scanner's copy order
    std::vector<RunningCopy> runningApp;

    QString id() const { return member.id; }
    bool isDAWInstalled() const { return !dawCopies.empty(); }
    bool isDAWRunning() const { return !runningDAW.empty(); }
    bool isAppRunning() const { return !runningApp.empty(); }

    // The installed DAW copy that a running DAW process was started from.
    std::optional<AppCopy> runningDAWCopy() const;
    CompanionState companionState() const;
    std::optional<AppCopy> readyAppCopy() const;

    bool operator==(const MemberStatus&) const = default;
};

} // namespace orvane::family
