// SPDX-License-Identifier: GPL-3.0-or-later
// Holds one key for an exact time: the press and the release go to the X server through XTest
// from this one process, each flushed and waited for, with a sleep of the hold between them,
// then it prints
//   key_hold: KEY held H ms
// the time between the two requests' arrival as this process saw it. Two xdotool processes (a
// keydown and a keyup) would each add 10-20 ms to the hold.
//
// usage: key_hold KEYSYM MILLISECONDS

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char* argv[])
{
    char* end = nullptr;
    const long milliseconds = argc == 3 ? std::strtol(argv[2], &end, 10) : -1;
    if (argc != 3 || end == argv[2] || *end != '\0' || milliseconds < 0) {
        std::fprintf(stderr, "usage: key_hold KEYSYM MILLISECONDS\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "key_hold: cannot open the display\n");
        return 1;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "key_hold: the X server has no XTest extension\n");
        return 1;
    }
    const KeySym keysym = XStringToKeysym(argv[1]);
    const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
    if (keycode == 0) {
        std::fprintf(stderr, "key_hold: no key for %s\n", argv[1]);
        return 1;
    }

    XTestFakeKeyEvent(display, keycode, True, CurrentTime);
    XSync(display, False);
    const auto pressed = std::chrono::steady_clock::now();
    std::this_thread::sleep_until(pressed + std::chrono::milliseconds(milliseconds));
    XTestFakeKeyEvent(display, keycode, False, CurrentTime);
    XSync(display, False);
    const std::chrono::duration<double, std::milli> held = std::chrono::steady_clock::now() - pressed;

    std::printf("key_hold: %s held %.1f ms\n", argv[1], held.count());
    XCloseDisplay(display);
    return 0;
}
