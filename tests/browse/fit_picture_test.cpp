#include "browse/cells.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_desktop.h"

namespace pixolo {
namespace {

// The six picture cells with the box and origins start-up reads from the layout, on a
// desktop with one drive holding every path.
class FitPicture : public ::testing::Test {
protected:
    FitPicture()
    {
        desktop.add_drive({{"/", "/"}, true});
        program = std::make_unique<Program>(desktop);
        program->cells = CellGeometry{2300, 2100, {240, 2880}, {2040, 4560, 7080}};
        for (int i = 0; i < picture_cells; ++i)
            clear_picture_cell(*program, i);
    }

    // The loader image as a picture of this natural size in twips leaves it.
    void load(Twips width, Twips height)
    {
        program->main.Image4.Width = width;
        program->main.Image4.Height = height;
    }

    HeadlessDesktop desktop;
    std::unique_ptr<Program> program;
};

TEST_F(FitPicture, SizesAndCentresEachPictureInItsCell)
{
    const struct {
        const char* what;
        int cell;
        Twips width, height;                         // the picture's natural size
        Twips fitted_width, fitted_height, left, top;  // where the cell's image ends up
    } cases[] = {
        {"smaller than the box: natural size, centred", 0, 1500, 1200, 1500, 1200, 2440, 690},
        {"the placeholder in the lower row", 4, 480, 480, 480, 480, 5470, 3690},
        {"odd pixel sizes centre on half twips", 1, 495, 315, 495, 315, 5462.5, 1132.5},
        {"wide: the width limits", 0, 9600, 7200, 2300, 1725, 2040, 427.5},
        {"wide, in the last column the same box serves", 5, 9600, 7200, 2300, 1725, 7080, 3067.5},
        {"exactly the box: not smaller, fitted to the width", 0, 2300, 2100, 2300, 2100, 2040, 240},
        {"as wide as the box and low", 0, 2300, 1000, 2300, 1000, 2040, 790},
        {"tall: the height limits, whole hundreds wide", 0, 7200, 9600, 1600, 2100, 2390, 240},
        {"as high as the box but narrower", 1, 1515, 2100, 1500, 2100, 4960, 240},
        {"S of 2150 rounds to 22", 0, 2300, 2150, 2200, 2100, 2090, 240},
        {"S of 2250 rounds to 22 as well", 0, 2300, 2250, 2200, 2100, 2090, 240},
        {"a width of 10.5 hundreds rounds to 10", 1, 1500, 3000, 1000, 2100, 5210, 240},
        {"far taller than wide yet small: natural size", 0, 75, 1500, 75, 1500, 3152.5, 540},
        {"far taller than wide: box height, one step wide", 0, 150, 30000, 100, 2100, 3140, 240},
        {"fourteen times taller than wide", 2, 300, 6000, 100, 2100, 8180, 240},
        {"one twip wide", 3, 1, 30000, 100, 2100, 3140, 2880},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_picture_cell(*program, c.cell);
        load(c.width, c.height);
        ASSERT_TRUE(fit_picture(*program, c.cell));
        const Control& image = program->main.Image3[c.cell];
        EXPECT_EQ(image.Width, c.fitted_width);
        EXPECT_EQ(image.Height, c.fitted_height);
        EXPECT_EQ(image.Left, c.left);
        EXPECT_EQ(image.Top, c.top);
    }
}

TEST_F(FitPicture, FailsForAPictureWithoutWidthAndLeavesTheCellAlone)
{
    Control& image = program->main.Image3[0];
    image.Width = 1234;
    image.Height = 567;
    load(0, 1500);
    const Status fitted = fit_picture(*program, 0);
    ASSERT_FALSE(fitted);
    EXPECT_EQ(fitted.kind(), ErrorKind::other);
    EXPECT_EQ(image.Width, 1234);
    EXPECT_EQ(image.Height, 567);
    EXPECT_EQ(image.Left, 2040);
    EXPECT_EQ(image.Top, 240);
}

}  // namespace
}  // namespace pixolo
