// The page record: which cells hold a file, and a deleted file's cell closed up.

#include "program/page.h"

#include <gtest/gtest.h>

namespace pixolo {
namespace {

// Cells 0 to `filled` - 1 hold F0, F1 and so on, captioned C0, C1.
Page page_of(int filled)
{
    Page page;
    for (int k = 0; k < filled; ++k) {
        page.cells[k].path = "F" + std::to_string(k);
        page.cells[k].caption = "C" + std::to_string(k);
    }
    return page;
}

TEST(Page, OnlyAFilledCellHasAPath)
{
    Page page = page_of(2);
    page.cells[2].caption = "F2 (";  // being filled: its caption shows, its file is not yet the cell's
    EXPECT_EQ(*page.path_of(1), "F1");
    for (int k : {-1, 2, 5, icon_cells, icon_cells + 1})
        EXPECT_EQ(page.path_of(k), nullptr) << "cell " << k;
    EXPECT_EQ(page.filled(), 2);
    EXPECT_EQ(page.page_paths(), (std::vector<std::string>{"F0", "F1"}));
}

// The files and captions move up; a mark stays on the caption it colours, as on the screen.
TEST(Page, ARemovedCellsFollowersMoveUpAndTheMarksStay)
{
    Page page = page_of(4);
    page.cells[1].marked = true;
    page.cells[3].marked = true;
    page.remove(1);
    EXPECT_EQ(page.page_paths(), (std::vector<std::string>{"F0", "F2", "F3"}));
    EXPECT_EQ(page.cells[1].caption, "C2");
    EXPECT_EQ(page.cells[3].caption, "");
    EXPECT_EQ(page.filled(), 3);
    EXPECT_FALSE(page.cells[1].marked);
    EXPECT_TRUE(page.cells[3].marked);

    Page full = page_of(icon_cells);
    full.remove(icon_cells - 1);
    EXPECT_EQ(full.filled(), icon_cells - 1);
    EXPECT_EQ(full.path_of(icon_cells - 1), nullptr);
}

}  // namespace
}  // namespace pixolo
