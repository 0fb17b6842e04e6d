/*
 * Checks that a value keeps its kind apart from the others, in its type number, its accessors and
 * its comparisons.
 */
#include "platform/ax/Value.h"

#include <gtest/gtest.h>

using namespace orvane::platform::ax;

namespace {

// Only the structures and errors have a number of their own, 1 to 5; texts, numbers, Booleans and
// lists give 0.
TEST(ValueTest, AXValuesCarryThePlatformsTypeNumbers) {
    const struct {
        Value value;
        int type;
    } cases[] = {
        {Value::point({1, 2}), 1}, {Value::size({1, 2}), 2},          {Value::rect({0, 0, 1, 2}), 3},
        {Value::range({4, 2}), 4}, {Value::error(Error::NoValue), 5}, {Value("AXButton"), 0},
        {Value::integer(1), 0},    {Value::boolean(true), 0},         {Value(Value::List{}), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<int>(c.value.axType()), c.type);
}

// Nothing is converted: the integer 1 is not the real 1, and an accessor of another kind gives
// nullopt.
TEST(ValueTest, AValueGivesItselfOnlyAsItsOwnKind) {
    const Value one = Value::integer(1);
    EXPECT_EQ(one.asInteger(), 1);
    EXPECT_EQ(one.asReal(), std::nullopt);
    EXPECT_EQ(one.asBoolean(), std::nullopt);
    EXPECT_EQ(one.asString(), std::nullopt);
    EXPECT_EQ(Value::boolean(true).asInteger(), std::nullopt);
    EXPECT_EQ(Value::point({1, 2}).asSize(), std::nullopt);
    EXPECT_EQ(Value::size({1, 2}).asPoint(), std::nullopt);
    EXPECT_NE(Value::integer(1), Value::real(1));
    EXPECT_NE(Value::integer(0), Value::boolean(false));
    EXPECT_EQ(Value(Value::List{"a", Value::integer(2)}), Value(Value::List{"a", Value::integer(2)}));
}

} // namespace
