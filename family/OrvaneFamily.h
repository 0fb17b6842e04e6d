#pragma once
// The fixed table of the family: each DAW for which an edition exists or is planned, with its
// edition, and the bundle identifiers of our own programs. Built once, shared by all three programs.

#include "family/FamilyMember.h"

#include <optional>
#include <vector>

namespace orvane::family {

class OrvaneFamily {
public:
    // The reverse-domain prefix of our own programs' bundle identifiers.
    static constexpr QLatin1String vendorPrefix{"org.orvane"};

    static const std::vector<FamilyMember>& members();
    static std::vector<FamilyMember> releasedMembers();
    // The first member one of whose bundle identifiers is exactly `bundleIdentifier`.
    static std::optional<FamilyMember> member(const QString& bundleIdentifier);
    static QString hubBundleIdentifier();
};

} // namespace orvane::family
