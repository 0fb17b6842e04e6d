/*
 * Checks that UUIDs are written in upper case and read strictly, in the hyphenated form only.
 */
#include "platform/text/UUIDText.h"

#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

TEST(UUIDTextTest, WritesUpperCaseAndReadsEitherCaseWithoutBraces) {
    const QUuid id = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    EXPECT_EQ(UUIDText::write(id), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    EXPECT_EQ(UUIDText::read(u"0F8FAD5B-D9CB-469F-A165-70867728950E"), id);
    EXPECT_EQ(UUIDText::read(u"0f8fad5b-d9cb-469f-a165-70867728950e"), id);

    // Three of these have the 36 characters of a valid text, with a hyphen missing, a G or a
    // leading space, so checking the length alone would let them through.
    const QString refused[] = {
        "{0F8FAD5B-D9CB-469F-A165-70867728950E}", "0F8FAD5B-D9CB-469F-A165-70867728950",
        "0F8FAD5BD9CB-469F-A165-70867728950E0",   "0F8FAD5B-D9CB-469F-A165-70867728950G",
        " 0F8FAD5B-D9CB-469F-A165-70867728950",   "",
    };
    for (const QString& text : refused) {
        EXPECT_EQ(UUIDText::read(text), std::nullopt) << text.toStdString();
    }
}

} // namespace
