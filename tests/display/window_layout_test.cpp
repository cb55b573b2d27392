// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/window_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace spadorn {
namespace {

// Checks where LayOutWindow puts the play area and how large it makes the background for a given
// window size. The table compares all four results for chosen sizes, and a second test steps
// through sizes around the point where the margins change sign. Left is half of width - 6375 and
// top half of height - 8715, both rounded down; negative results are kept.
struct LayoutCase {
    std::string name;
    int width;
    int height;
    WindowLayout expected;
};

class LayOutWindowTest : public testing::TestWithParam<LayoutCase> { };

TEST_P(LayOutWindowTest, play_area_centred_and_background_fitted)
{
    const LayoutCase& c = GetParam();
    const WindowLayout layout = LayOutWindow(c.width, c.height);
    EXPECT_EQ(layout.ekranLeft, c.expected.ekranLeft);
    EXPECT_EQ(layout.ekranTop, c.expected.ekranTop);
    EXPECT_EQ(layout.backgroundWidth, c.expected.backgroundWidth);
    EXPECT_EQ(layout.backgroundHeight, c.expected.backgroundHeight);
}

// Fields in the order left, top, background width, background height. The play area is
// 6375 x 7815; 900 twips of height are kept for the window's bars and 700 off the background.
INSTANTIATE_TEST_SUITE_P(LayOutWindow, LayOutWindowTest, testing::Values(
    LayoutCase { "full_hd_1920x1080", 28800, 16200, { 11212, 3742, 28800, 15500 } },
    LayoutCase { "svga_800x600", 12000, 9000, { 2812, 142, 12000, 8300 } },
    LayoutCase { "even_margins", 6575, 8815, { 100, 50, 6575, 8115 } },
    LayoutCase { "height_exactly_play_area_plus_900", 6375, 8715, { 0, 0, 6375, 8015 } },
    LayoutCase { "one_twip_short_rounds_down", 6374, 8714, { -1, -1, 6374, 8014 } },
    LayoutCase { "vga_640x480_cut_off_at_the_top", 9600, 7200, { 1612, -758, 9600, 6500 } },
    LayoutCase { "narrower_than_play_area", 6000, 8000, { -188, -358, 6000, 7300 } },
    LayoutCase { "empty_window", 0, 0, { -3188, -4358, 0, -700 } }),
    [](const auto& info) { return info.param.name; });

TEST(LayOutWindow, play_area_moves_one_twip_per_two_the_window_grows_also_across_zero)
{
    // 8715 is the play area's 7815 plus the 900 kept for the bars, so top crosses zero in the
    // middle of this range.
    for (int height = 8715 - 40; height <= 8715 + 40; ++height) {
        const int top = LayOutWindow(10000, height).ekranTop;
        EXPECT_EQ(LayOutWindow(10000, height + 2).ekranTop, top + 1) << "height " << height;
        // Holds only for rounding down: at height 8714 the difference is -1 and top must be -1, as
        // -2 <= -1 <= -1. Rounding towards zero would give 0 and fail.
        EXPECT_TRUE(top * 2 <= height - 8715 && height - 8715 <= top * 2 + 1) << "height " << height;
    }
    for (int width = 6375 - 40; width <= 6375 + 40; ++width) {
        const int left = LayOutWindow(width, 10000).ekranLeft;
        EXPECT_EQ(LayOutWindow(width + 2, 10000).ekranLeft, left + 1) << "width " << width;
        EXPECT_TRUE(left * 2 <= width - 6375 && width - 6375 <= left * 2 + 1) << "width " << width;
    }
}

} // namespace
} // namespace spadorn
