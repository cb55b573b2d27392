// SPDX-License-Identifier: GPL-3.0-or-later
// Watches everything drawn on the X screen for a number of seconds. It prints
//   damage: watching from_us=S
// once it watches, and at the end
//   damage: count=N first_ms=F last_ms=L to_us=E
// the number of drawing reports and the wall-clock times (ms since the epoch) of the first and the
// last. bench/measure_app.sh starts it before a program: the last drawing is when the program's
// picture settled, to the millisecond and without screenshots that would load the machine.
//
// With "each" it also prints every report as it comes, "damage: at_us=T x=X y=Y w=W h=H" (screen
// pixels): what a start-up draws and when, and when each step of a fast drop reached the screen.
// S, E and T are µs of the monotonic clock (std::chrono::steady_clock), the clock of the game
// probe's notes.
//
// usage: damage_watch SECONDS [each]

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

long long wallClockMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

long long steadyUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

int main(int argc, char* argv[])
{
    const bool each = argc == 3 && std::string_view(argv[2]) == "each";
    if (argc != 2 && !each) {
        std::fprintf(stderr, "usage: damage_watch SECONDS [each]\n");
        return 2;
    }
    const long long end = wallClockMs() + static_cast<long long>(std::atof(argv[1]) * 1000);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "damage_watch: cannot open the display\n");
        return 1;
    }
    int eventBase = 0;
    int errorBase = 0;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
        std::fprintf(stderr, "damage_watch: the X server has no DAMAGE extension\n");
        return 1;
    }
    // Raw rectangles: one report for every drawing, with nothing to acknowledge in between.
    XDamageCreate(display, DefaultRootWindow(display), XDamageReportRawRectangles);
    // The server reports the whole screen once as the watch is made: that is no drawing.
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
    }
    std::printf("damage: watching from_us=%lld\n", steadyUs());
    std::fflush(stdout);

    long long count = 0;
    long long first = 0;
    long long last = 0;
    pollfd connection { ConnectionNumber(display), POLLIN, 0 };
    for (long long now = wallClockMs(); now < end; now = wallClockMs()) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != eventBase + XDamageNotify)
                continue;
            last = wallClockMs();
            if (count++ == 0)
                first = last;
            if (each) {
                const auto& area = reinterpret_cast<const XDamageNotifyEvent&>(event).area;
                std::printf("damage: at_us=%lld x=%d y=%d w=%d h=%d\n", steadyUs(), area.x, area.y, area.width,
                    area.height);
            }
        }
        poll(&connection, 1, static_cast<int>(end - now));
    }
    std::printf("damage: count=%lld first_ms=%lld last_ms=%lld to_us=%lld\n", count, first, last, steadyUs());
    XCloseDisplay(display);
    return 0;
}
