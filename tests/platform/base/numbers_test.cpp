#include "platform/base/numbers.h"

#include <cmath>
#include <gtest/gtest.h>

namespace pixolo {
namespace {

TEST(ToInt16, RoundsHalvesToTheEvenNeighbour)
{
    const struct {
        double value;
        int expected;
    } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {21.5, 22}, {22.5, 22}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {15.58, 16}, {1725.4, 1725}, {1724.6, 1725}, {32767.4, 32767}, {-32768.5, -32768},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_int16(c.value), c.expected) << c.value;
}

TEST(ToInt16, FailsOutsideTheSixteenBitRange)
{
    for (const double value : {32767.5, 32768.0, -32768.6, -32769.0, 46000.0, 1e300,
                               std::nan(""), HUGE_VAL, -HUGE_VAL})
        EXPECT_FALSE(to_int16(value)) << value;
}

TEST(FormatNumber, WritesTheShortestPlainDecimal)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {640, "640"}, {480, "480"}, {501.0 / 15, "33.4"}, {4.372, "4.372"}, {427.5, "427.5"},
        {-1, "-1"}, {0, "0"}, {-0.0, "0"}, {983.0 / 15, "65.5333333333333"}, {32767, "32767"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_number(c.value), c.text);
}

TEST(ParseInt16, TakesWholeNumbersWithBlanksAround)
{
    const struct {
        const char* text;
        std::optional<std::int16_t> expected;
    } cases[] = {
        {"2", 2}, {"0", 0}, {" 0 ", 0}, {"-32768", -32768}, {"32767", 32767}, {"+5", 5},
        {"", std::nullopt}, {"  ", std::nullopt}, {"two", std::nullopt}, {"2.5", std::nullopt},
        {"32768", std::nullopt}, {"2 3", std::nullopt}, {"0x2", std::nullopt}, {"--1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_int16(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace pixolo
