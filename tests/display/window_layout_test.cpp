// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/window_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace spadorn {
namespace {

struct LayoutCase {
    std::string name;
    int width;
    int height;
    int clientWidth;
    int clientHeight;
    WindowLayout expected;
};

class LayOutWindowTest : public testing::TestWithParam<LayoutCase> { };

TEST_P(LayOutWindowTest, play_area_centred_and_background_fitted)
{
    const LayoutCase& c = GetParam();
    const WindowLayout layout = LayOutWindow(c.width, c.height, c.clientWidth, c.clientHeight);
    EXPECT_EQ(layout.ekranLeft, c.expected.ekranLeft);
    EXPECT_EQ(layout.ekranTop, c.expected.ekranTop);
    EXPECT_EQ(layout.backgroundWidth, c.expected.backgroundWidth);
    EXPECT_EQ(layout.backgroundHeight, c.expected.backgroundHeight);
}

// Outer size, client size, then the layout: left, top, background width, background height. The
// play area is 6375 x 7815; 900 twips of height are kept for the window's bars and 700 off the
// background, unless the client area is taller than that leaves (bars of more than 700 twips).
INSTANTIATE_TEST_SUITE_P(LayOutWindow, LayOutWindowTest, testing::Values(
    LayoutCase { "full_hd_1920x1080", 28800, 16200, 28800, 15300, { 11212, 3742, 28800, 15500 } },
    LayoutCase { "svga_800x600", 12000, 9000, 11910, 8070, { 2812, 142, 12000, 8300 } },
    LayoutCase { "even_margins", 6575, 8815, 6500, 8000, { 100, 50, 6575, 8115 } },
    LayoutCase { "height_exactly_play_area_plus_900", 6375, 8715, 6375, 8015, { 0, 0, 6375, 8015 } },
    LayoutCase { "one_twip_short_rounds_down", 6374, 8714, 6374, 8000, { -1, -1, 6374, 8014 } },
    LayoutCase { "vga_640x480_cut_off_at_the_top", 9600, 7200, 9600, 6000, { 1612, -758, 9600, 6500 } },
    LayoutCase { "narrower_than_play_area", 6000, 8000, 6000, 7300, { -188, -358, 6000, 7300 } },
    // Maximised at 1024x768 with bars of 39 px (a 19 px title bar and the menu bar): the client
    // area is 729 px high, 7 px more than the outer height less 700 twips would cover.
    LayoutCase { "bars_thinner_than_kept_for", 15360, 11520, 15360, 10935, { 4492, 1402, 15360, 10935 } },
    LayoutCase { "client_wider_than_outer", 15000, 11400, 15030, 10000, { 4312, 1342, 15030, 10700 } },
    LayoutCase { "empty_window", 0, 0, 0, 0, { -3188, -4358, 0, 0 } }),
    [](const auto& info) { return info.param.name; });

TEST(LayOutWindow, play_area_moves_one_twip_per_two_the_window_grows_also_across_zero)
{
    for (int height = 8715 - 40; height <= 8715 + 40; ++height) {
        const int top = LayOutWindow(10000, height, 0, 0).ekranTop;
        EXPECT_EQ(LayOutWindow(10000, height + 2, 0, 0).ekranTop, top + 1) << "height " << height;
        EXPECT_TRUE(top * 2 <= height - 8715 && height - 8715 <= top * 2 + 1) << "height " << height;
    }
    for (int width = 6375 - 40; width <= 6375 + 40; ++width) {
        const int left = LayOutWindow(width, 10000, 0, 0).ekranLeft;
        EXPECT_EQ(LayOutWindow(width + 2, 10000, 0, 0).ekranLeft, left + 1) << "width " << width;
        EXPECT_TRUE(left * 2 <= width - 6375 && width - 6375 <= left * 2 + 1) << "width " << width;
    }
}

} // namespace
} // namespace spadorn
