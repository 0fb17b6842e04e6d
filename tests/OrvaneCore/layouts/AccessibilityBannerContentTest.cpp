/*
 * Checks which banner rows appear for a given warning and accessibility state, in which order, and
 * with what wording. The function takes its whole input as arguments, so the tests need no
 * fixture.
 */
#include "OrvaneCore/layouts/AccessibilityBannerContent.h"

#include <gtest/gtest.h>

using namespace orvane;
using Kind = AccessibilityBannerContent::Kind;

TEST(AccessibilityBannerContent, RowsNeedTheirConditionsAndTheWarningComesFirst) {
    const DAWWarning warning{.bannerText = "Live ne répond pas <b>"};
    // The accessibility row needs both needed and not trusted. The warning depends on neither and
    // goes in front when both rows show.
    const struct {
        std::optional<DAWWarning> warning;
        bool needed, trusted;
        QList<Kind> kinds;
    } cases[] = {
        {std::nullopt, true, true, {}},
        {std::nullopt, false, false, {}},
        {std::nullopt, true, false, {Kind::accessibility}},
        {warning, false, false, {Kind::dawWarning}},
        {warning, true, false, {Kind::dawWarning, Kind::accessibility}},
    };
    for (const auto& c : cases) {
        QList<Kind> kinds;
        for (const auto& row : AccessibilityBannerContent::rows(c.warning, c.needed, c.trusted, "Logic Pro", "A"))
            kinds << row.kind;
        EXPECT_EQ(kinds, c.kinds) << c.needed << c.trusted;
    }
}

TEST(AccessibilityBannerContent, TheSentencesKeepOutsideTextAsItIs) {
    const auto rows = AccessibilityBannerContent::rows(DAWWarning{.bannerText = "Live <b>ne</b> répond pas"}, true,
                                                       false, "Logic Pro", QString::fromUtf8("Accessibilité"));
    // Stops the test before rows[0] and rows[1] are read if a row is missing.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].text, "Live <b>ne</b> répond pas");
    // The sentence is cut in three around the permission name, so the pieces must join without a
    // lost or doubled space.
    EXPECT_EQ(rows[1].text + rows[1].emphasis + rows[1].tail,
              QString::fromUtf8("L'insertion dans Logic Pro nécessite l'autorisation « Accessibilité »."));
    EXPECT_EQ(rows[1].emphasis, QString::fromUtf8("Accessibilité"));
}
