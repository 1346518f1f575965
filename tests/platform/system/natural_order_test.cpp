#include "platform/system/natural_order.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace pixolo::system {
namespace {

// Each row's first name comes before its second, for the reason it gives.
TEST(NaturalOrder, OrdersNamesAsAFileManagerDoes)
{
    const struct {
        const char* first;
        const char* second;
        const char* why;
    } rows[] = {
        {"alpha32.bmp", "\xe5\x86\x99\xe7\x9c\x9f.bmp", "a letter beyond ASCII after the ASCII ones, not before"},
        {"Zebra.bmp", "\xc3\xa9lan.bmp", "a Latin letter with an accent after z, by its code point"},
        {"IMG2.bmp", "img10.BMP", "runs of digits by their value, case ignored"},
        {"n99999999999999999999.bmp", "n100000000000000000000.bmp", "a run longer than any integer"},
        {"a1b2.bmp", "a01b10.bmp", "equal runs go on to the next one"},
        {"file007.bmp", "file7.bmp", "runs of one value: the bytes decide, the same every time"},
        {"ABC.BMP", "abc.bmp", "names that fold alike: the bytes decide"},
        {"\xc3\xa9" "a.bmp", "\xc3\x89" "b.bmp", "case ignored beyond ASCII (\xc3\xa9, \xc3\x89)"},
        {"\xcf\x83" "a.bmp", "\xce\xa3" "b.bmp", "and in other scripts (\xcf\x83, \xce\xa3)"},
        {"a b.bmp", "a.bmp", "a blank before a dot, by code point"},
        {"a.bmp", "a_b.bmp", "a dot before an underscore"},
        {"a9.bmp", "a_b.bmp", "digits before an underscore"},
        {"a_b.bmp", "ab.bmp", "an underscore before a letter, once letters are folded"},
        {"\xe5\x86\x99.bmp", "\xff.bmp", "a byte of no character after every character"},
        {"\xc0\xaf.bmp", "\xc0\xb0.bmp", "an overlong form is bytes, not a character"},
        {"\xe5\x86\x99.bmp", "\xe5\x86.bmp", "a cut character is bytes, after every character"},
    };
    for (const auto& row : rows) {
        EXPECT_TRUE(natural_less(row.first, row.second)) << row.why;
        EXPECT_FALSE(natural_less(row.second, row.first)) << row.why;
    }
    EXPECT_FALSE(natural_less("\xe5\x86\x99.bmp", "\xe5\x86\x99.bmp"));
}

TEST(NaturalOrder, FoldsEachCharacterToOneCodePoint)
{
    EXPECT_EQ(folded_name("IMG\xc3\x89\xce\xa3.BMP"), U"img\u00e9\u03c3.bmp");
    EXPECT_EQ(folded_name("\xe5\x86\x99\xff"), U"\u5199\xdcff");
    EXPECT_EQ(folded_name("\xed\xa0\x80"), U"\xdced\xdca0\xdc80") << "a surrogate is no character";
    EXPECT_EQ(compare_folded(U"img010", U"img10"), 0);
}

// A list sorts by keys made once a name: they must order every pair as the comparison does,
// from runs of digits of any length and zeros to characters of every length and broken bytes.
TEST(NaturalOrder, KeysOrderNamesAsTheComparisonDoes)
{
    const std::string_view pieces[] = {"a", "B", "z", "_", " ", ".", "0", "00", "7", "10", "999", "\xc3\xa9", "\xc3\x89",
                                       "\xce\xa3", "\xcf\x83", "\xe5\x86\x99", "\xf0\x9f\x98\x80", "\xff", "\xc0", "\xe5\x86"};
    std::mt19937 random(17);
    std::vector<std::string> names;
    for (int n = 0; n < 400; ++n) {
        std::string name;
        for (int k = int(random() % 6); k >= 0; --k)
            name += pieces[random() % std::size(pieces)];
        names.push_back(name);
    }
    const auto sign = [](auto order) { return order < 0 ? -1 : order > 0 ? 1 : 0; };
    for (const std::string& a : names)
        for (const std::string& b : names)
            ASSERT_EQ(sign(natural_key(a).compare(natural_key(b))), sign(compare_folded(folded_name(a), folded_name(b))))
                << testing::PrintToString(a) << " and " << testing::PrintToString(b);
}

}  // namespace
}  // namespace pixolo::system
