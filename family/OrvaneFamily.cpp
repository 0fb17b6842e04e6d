/*
 * Holds the family as one constant table that the lookups walk in row order.
 */
#include "family/OrvaneFamily.h"

namespace orvane::family {

const std::vector<FamilyMember>& OrvaneFamily::members() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Each row fills FamilyMember's fields in their declared order, isReleased last.
    static const std::vector<FamilyMember> table{
        {QStringLiteral("logic"), QStringLiteral("Logic Pro"),
         QStringList{QStringLiteral("com.apple.logic10"), QStringLiteral("com.apple.mobilelogic")},
         QStringLiteral("LogicOrvane"), vendorPrefix + QStringLiteral(".LogicOrvane"), true},
        {QStringLiteral("ableton"), QStringLiteral("Ableton Live"), QStringList{QStringLiteral("com.ableton.live")},
         QStringLiteral("AbletonOrvane"), vendorPrefix + QStringLiteral(".AbletonOrvane"), true},
        {QStringLiteral("luna"), QStringLiteral("LUNA"), QStringList{QStringLiteral("com.uaudio.luna")},
         QStringLiteral("LunaOrvane"), vendorPrefix + QStringLiteral(".LunaOrvane"), false},
    };
    return table;
}

// Returns copies in table order; LUNA, marked false, is left out.
std::vector<FamilyMember> OrvaneFamily::releasedMembers() {
    std::vector<FamilyMember> released;
    for (const FamilyMember& member : members())
        if (member.isReleased)
            released.push_back(member);
    return released;
}

// A DAW's identifier and its edition's lead to the same row: "com.apple.mobilelogic" and
// "org.orvane.LogicOrvane" both give Logic Pro. Unreleased members are found too.
std::optional<FamilyMember> OrvaneFamily::member(const QString& bundleIdentifier) {
    for (const FamilyMember& member : members())
        if (member.bundleIdentifiers().contains(bundleIdentifier, Qt::CaseSensitive))
            return member;
    return std::nullopt;
}

QString OrvaneFamily::hubBundleIdentifier() {
    return vendorPrefix + QStringLiteral(".OrvaneHub");
}

} // namespace orvane::family
