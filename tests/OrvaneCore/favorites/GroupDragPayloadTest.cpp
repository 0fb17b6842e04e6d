/*
 * Checks the text form of a dragged group: make() writes a fixed prefix and the id in upper case
 * without braces, and parse() reads it back or returns nothing.
 */
#include "OrvaneCore/favorites/GroupDragPayload.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

TEST(GroupDragPayloadTest, CarriesTheIdBehindTheExactPrefix) {
    const QUuid id = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    EXPECT_EQ(GroupDragPayload::make(id), "favorite-group:0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(GroupDragPayload::parse(GroupDragPayload::make(id)), id);

    // Only the id's hex digits may differ in case. A prefix in another case, another prefix,
    // braces, a missing last digit or no id at all are rejected.
    const struct {
        const char* text;
        std::optional<QUuid> id;
    } cases[] = {
        {"favorite-group:0f8fad5b-d9cb-469f-a165-70867728950e", id},
        {"favorite-group:{0F8FAD5B-D9CB-469F-A165-70867728950E}", std::nullopt},
        {"Favorite-group:0F8FAD5B-D9CB-469F-A165-70867728950E", std::nullopt},
        {"favorite-chain:0F8FAD5B-D9CB-469F-A165-70867728950E", std::nullopt},
        {"favorite-group:0F8FAD5B-D9CB-469F-A165-70867728950", std::nullopt},
        {"favorite-group:", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GroupDragPayload::parse(QString::fromUtf8(c.text)), c.id) << c.text;
}

} // namespace
