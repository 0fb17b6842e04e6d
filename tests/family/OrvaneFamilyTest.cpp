/*
 * Checks the table of DAWs with their companion editions, the lookup by identifier, and the
 * answers that a status derives from its copies and processes. The status tests take a member from
 * the table but fill the lists by hand, without any scan. They can thus fix the order of copies
 * and processes, on which some answers depend.
 */
#include "family/OrvaneFamily.h"
#include "family/MemberStatus.h"

#include <gtest/gtest.h>

using namespace orvane::family;

namespace {

QStringList ids(const std::vector<FamilyMember>& members) {
    QStringList result;
    for (const auto& member : members)
        result.append(member.id);
    return result;
}

TEST(OrvaneFamilyTest, TheTableListsEachDAWWithItsEdition) {
    const auto& members = OrvaneFamily::members();
    EXPECT_EQ(ids(members), (QStringList{"logic", "ableton", "luna"}));
    EXPECT_EQ(members[0], (FamilyMember{"logic",
                                        "Logic Pro",
                                        {"com.apple.logic10", "com.apple.mobilelogic"},
                                        "LogicOrvane",
                                        "org.orvane.LogicOrvane",
                                        true}));
    // The DAW's identifiers come first, in table order, and the edition's own is last.
    EXPECT_EQ(members[0].bundleIdentifiers(),
              (QStringList{"com.apple.logic10", "com.apple.mobilelogic", "org.orvane.LogicOrvane"}));
    EXPECT_EQ(members[1].appBundleIdentifier, "org.orvane.AbletonOrvane");
    EXPECT_FALSE(members[2].isReleased);
    // The third member stays in the table and can be looked up, but its isReleased flag keeps it
    // out of this list.
    EXPECT_EQ(ids(OrvaneFamily::releasedMembers()), (QStringList{"logic", "ableton"}));
    EXPECT_EQ(OrvaneFamily::hubBundleIdentifier(), "org.orvane.OrvaneHub");
}

// The match is on the whole string: a capital L in "com.apple.Logic10" or a space after
// "com.ableton.live" is enough to find nothing. The hub's identifier belongs to no member.
TEST(OrvaneFamilyTest, AMemberIsFoundByAnyOfItsIdentifiersExactly) {
    const struct {
        const char* identifier;
        const char* member;
    } cases[] = {
        {"com.apple.mobilelogic", "logic"},  {"com.apple.logic10", "logic"},
        {"org.orvane.LogicOrvane", "logic"}, {"org.orvane.AbletonOrvane", "ableton"},
        {"com.uaudio.luna", "luna"},         {"org.orvane.LunaOrvane", "luna"},
        {"com.apple.Logic10", nullptr},      {"com.ableton.live ", nullptr},
        {"org.orvane.OrvaneHub", nullptr},   {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto member = OrvaneFamily::member(c.identifier);
        // A null member in the table means that none is expected. Where one is expected, the empty
        // string stands in for a failed lookup, so the check fails without dereferencing an empty
        // optional.
        if (c.member)
            EXPECT_EQ(member ? member->id : QString(), c.member) << c.identifier;
        else
            EXPECT_EQ(member, std::nullopt) << c.identifier;
    }
}

// The location is given by the caller and not worked out from the path, so the two must be kept
// consistent by hand.
AppCopy copy(const QString& path, AppLocation location, const QString& identifier = "org.orvane.LogicOrvane") {
    return AppCopy{QUrl::fromLocalFile(path), identifier, "X", "1.0", std::nullopt, location};
}

TEST(MemberStatusTest, TheRunningDAWCopyIsTheInstalledCopyAProcessCameFrom) {
    const AppCopy system = copy("/Applications/Logic Pro.app", AppLocation::applications, "com.apple.logic10");
    const AppCopy user =
        copy("/Users/u/Applications/Logic Pro.app", AppLocation::userApplications, "com.apple.logic10");
    MemberStatus status{OrvaneFamily::members()[0], {system, user}, {}, {}, {}};
    EXPECT_EQ(status.runningDAWCopy(), std::nullopt);

    status.runningDAW = {{12, "com.apple.logic10", std::nullopt}};
    EXPECT_TRUE(status.isDAWRunning());
    EXPECT_EQ(status.runningDAWCopy(), std::nullopt); // a process without a bundle URL

    // The "/./" makes this URL differ from the copy's as text, so the match must be made on the
    // cleaned path.
    status.runningDAW.push_back(
        {13, "com.apple.logic10", QUrl::fromLocalFile("/Users/u/Applications/./Logic Pro.app")});
    EXPECT_EQ(status.runningDAWCopy(), user);
    // Process 14 comes from the copy that is first in the list of copies, yet 13 still wins: the
    // processes are walked in order, not the copies.
    status.runningDAW.push_back({14, "com.apple.logic10", QUrl::fromLocalFile("/Applications/Logic Pro.app")});
    EXPECT_EQ(status.runningDAWCopy(), user); // the first process in order decides
}

TEST(MemberStatusTest, TheCompanionIsReadyOnlyFromAnApplicationsFolder) {
    const AppCopy downloads = copy("/Users/u/Downloads/LogicOrvane.app", AppLocation::downloads);
    const AppCopy desktop = copy("/Users/u/Desktop/LogicOrvane.app", AppLocation::desktop);
    const AppCopy user = copy("/Users/u/Applications/LogicOrvane.app", AppLocation::userApplications);
    // In the first case the copy in Downloads comes first and is passed over for the one in an
    // Applications folder. In the second no copy is in such a folder, so all are reported, in
    // their order.
    const struct {
        std::vector<AppCopy> copies;
        CompanionState expected;
    } cases[] = {
        {{downloads, user}, CompanionState::ready(user)},
        {{desktop, downloads}, CompanionState::elsewhere({desktop, downloads})},
        {{}, CompanionState::missing()},
    };
    for (const auto& c : cases) {
        const MemberStatus status{OrvaneFamily::members()[0], {}, {}, c.copies, {}};
        EXPECT_EQ(status.companionState(), c.expected);
        // A ready state carries the chosen copy at the front of its list; in the other two states
        // there must be no ready copy, even when copies exist.
        EXPECT_EQ(status.readyAppCopy(), c.expected.kind == CompanionState::Kind::ready
                                             ? std::optional<AppCopy>(c.expected.copies.front())
                                             : std::nullopt);
        EXPECT_EQ(status.id(), "logic");
    }
}

} // namespace
