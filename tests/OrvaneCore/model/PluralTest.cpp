/*
 * Checks French-style counting, where the singular covers counts below two and the plural adds an
 * s unless another form is given.
 */
#include "OrvaneCore/model/Plural.h"

#include <gtest/gtest.h>

using orvane::Plural;

namespace {

TEST(PluralTest, CountsBelowTwoTakeTheSingular) {
    struct Case {
        qint64 count;
        std::optional<QString> plural;
        QString counted;
    };
    // Negative counts take the singular too, and a supplied plural is ignored at 1.
    const Case cases[] = {
        {0, std::nullopt, "0 plugin"},  {1, std::nullopt, "1 plugin"},       {-3, std::nullopt, "-3 plugin"},
        {2, std::nullopt, "2 plugins"}, {2, "plugins VST", "2 plugins VST"}, {1, "plugins VST", "1 plugin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Plural::counted(c.count, "plugin", c.plural), c.counted);
    EXPECT_EQ(Plural::word(5, "effet"), "effets");
    EXPECT_EQ(Plural::counted(2, "cheval", QStringLiteral("chevaux")), "2 chevaux");
}

} // namespace
