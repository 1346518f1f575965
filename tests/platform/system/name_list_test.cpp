// Names kept in one arena: lists made from a list share its bytes but never what they change,
// and a list long enough to be sorted in parts on several threads comes out in the one order
// natural_less gives, ties and all.

#include "platform/system/name_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/system/natural_order.h"

namespace pixolo::system {
namespace {

TEST(NameList, ListsMadeFromAListChangeOnlyThemselves)
{
    NameList names{"b.bmp", "A.BMP", "c.wmf"};
    const NameList bitmaps = names.filtered([](std::string_view name) { return name.ends_with(".bmp") || name.ends_with(".BMP"); });
    NameList more = bitmaps;
    more.push_back("d.bmp");
    names.push_back("e.rle");
    EXPECT_EQ(bitmaps, (std::vector<std::string>{"b.bmp", "A.BMP"}));
    EXPECT_EQ(more, (std::vector<std::string>{"b.bmp", "A.BMP", "d.bmp"}));
    EXPECT_EQ(names, (std::vector<std::string>{"b.bmp", "A.BMP", "c.wmf", "e.rle"}));
    EXPECT_EQ(names.sorted_by(natural_key), (std::vector<std::string>{"A.BMP", "b.bmp", "c.wmf", "e.rle"}));
    EXPECT_TRUE(NameList().sorted_by(natural_key).empty());
}

TEST(NameList, AListSortedInPartsIsInNaturalOrder)
{
    const std::string pieces[] = {"IMG_", "img", "0", "007", "7", "12", "99", "a", "B", "_", " ", "\xc3\xa9", "\xc3\x89",
                                  "\xe5\x86\x99", ".bmp", ".BMP"};
    std::mt19937 random(29);
    std::vector<std::string> names;
    for (int n = 0; n < 100'000; ++n) {
        std::string name;
        for (int k = 1 + int(random() % 5); k > 0; --k)
            name += pieces[random() % std::size(pieces)];
        names.push_back(name);  // some names come twice, as no folder holds them but a list may
    }
    const NameList sorted = NameList(names).sorted_by(natural_key);
    std::stable_sort(names.begin(), names.end(), natural_less);
    EXPECT_TRUE(sorted == names);
}

}  // namespace
}  // namespace pixolo::system
