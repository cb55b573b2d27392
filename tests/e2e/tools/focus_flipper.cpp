// SPDX-License-Identifier: GPL-3.0-or-later
// Hands the X keyboard focus back and forth between two windows at random intervals for a
// bounded time, then exits by itself and prints
//   focus_flipper: flips=N errors=E
// the focus changes made and the X errors met (a window unmapped for a moment by a window
// manager that restarts refuses the focus; that is part of the storm, not a failure). xdotool
// starts a process for every change, far too slow for intervals of a few milliseconds.
//
// usage: focus_flipper WINDOW_A WINDOW_B SECONDS MIN_MS MAX_MS [SEED]

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

namespace {

int g_errors = 0;

int countError(Display*, XErrorEvent*)
{
    ++g_errors;
    return 0;
}

bool parseNumber(const char* text, unsigned long& value)
{
    char* end = nullptr;
    value = std::strtoul(text, &end, 0);
    return end != text && *end == '\0';
}

} // namespace

int main(int argc, char* argv[])
{
    unsigned long windowA = 0, windowB = 0, seconds = 0, minMs = 0, maxMs = 0, seed = std::random_device {}();
    if ((argc != 6 && argc != 7) || !parseNumber(argv[1], windowA) || !parseNumber(argv[2], windowB)
        || !parseNumber(argv[3], seconds) || !parseNumber(argv[4], minMs) || !parseNumber(argv[5], maxMs)
        || (argc == 7 && !parseNumber(argv[6], seed)) || minMs > maxMs || seconds == 0) {
        std::fprintf(stderr, "usage: focus_flipper WINDOW_A WINDOW_B SECONDS MIN_MS MAX_MS [SEED]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "focus_flipper: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(countError);

    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    std::uniform_int_distribution<unsigned long> pause(minMs, maxMs);
    const Window windows[2] { windowA, windowB };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long flips = 0;
    while (std::chrono::steady_clock::now() < end) {
        XSetInputFocus(display, windows[flips % 2], RevertToParent, CurrentTime);
        // Each change reaches the server before the pause, so the intervals are the ones drawn.
        XSync(display, False);
        ++flips;
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
    }
    std::printf("focus_flipper: flips=%ld errors=%d\n", flips, g_errors);
    XCloseDisplay(display);
    return 0;
}
