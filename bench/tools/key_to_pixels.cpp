// SPDX-License-Identifier: GPL-3.0-or-later
// Times keys from the moment they are sent until the X server reports the drawing they caused.
// Keys go through XTest to the window that has the focus; drawings are the DAMAGE reports of
// the root window (or of one window, with --damage). A round per key:
//   - with --after tick: waits for the next drawing (the program's own, a tick's), then for its
//     burst to end (no report for 1 ms); with --after key the end of the previous key's drawing
//     takes its place;
//   - sleeps the next delay of the list, sends the key down and takes the clock;
//   - stops the clock at the next report, sends the key up and lets that burst end.
// The keys alternate between the names given (Left,Right: the piece goes back and forth). For
// each key it prints, on stdout,
//   key: delay_ms=D latency_us=L        or        key: delay_ms=D miss
// (miss: no drawing within --timeout-ms). --hold KEY keeps a key down for the whole run. With
// --changed-nothing FILE (the game probe's SPADORN_PROBE_KEYS: a line changed_nothing_us=T for
// each key that left the piece where it was, T by the monotonic clock) a key that the program
// got between sending it and the drawing is not timed, since what was drawn came from a tick: a
// key that came just as a piece had landed would otherwise be timed to the next tick's drawing
// (on a compositor, whose frames move a tick's drawing by up to a frame, no rule of time can tell
// the two apart); it prints
//   key: delay_ms=D nothing
//
// usage: key_to_pixels [--after tick|key] [--delays FIRST-LAST[,FIRST-LAST...]] [--keys Left,Right]
//                      [--count N] [--hold KEY] [--damage WINDOW_ID] [--timeout-ms MS]
//                      [--changed-nothing FILE]

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Options {
    bool afterTick { true };
    std::vector<int> delays;
    std::vector<std::string> keys { "Left", "Right" };
    int count { 32 };
    std::string hold;
    Window damaged { 0 };
    std::chrono::milliseconds timeout { 300 };
    std::string changedNothing;
};

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// "0-15,16-31" gives 0, 16, 7, 23, 14, 30, 5, 21, ...: the ranges take turns and each is gone
// through in strides of 7, so that a short run, too, spreads its keys over every range.
std::vector<int> delaysOf(const std::string& text)
{
    std::vector<std::vector<int>> ranges;
    std::size_t longest = 0;
    for (const std::string& range : split(text, ',')) {
        const std::vector<std::string> ends = split(range, '-');
        const int first = std::atoi(ends.front().c_str());
        const int last = std::atoi(ends.back().c_str());
        const int size = last - first + 1;
        const int stride = size % 7 == 0 ? 1 : 7;
        std::vector<int> values;
        for (int i = 0; i < size; ++i)
            values.push_back(first + i * stride % size);
        longest = std::max(longest, values.size());
        ranges.push_back(values);
    }
    std::vector<int> delays;
    for (std::size_t i = 0; i < longest; ++i) {
        for (const auto& values : ranges) {
            if (i < values.size())
                delays.push_back(values[i]);
        }
    }
    return delays;
}

bool parse(int argc, char* argv[], Options& options)
{
    options.delays = delaysOf("0-15,16-31");
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--after" && (value == "tick" || value == "key"))
            options.afterTick = value == "tick";
        else if (name == "--delays")
            options.delays = delaysOf(value);
        else if (name == "--keys")
            options.keys = split(value, ',');
        else if (name == "--count")
            options.count = std::atoi(value.c_str());
        else if (name == "--hold")
            options.hold = value;
        else if (name == "--damage")
            options.damaged = static_cast<Window>(std::strtoul(value.c_str(), nullptr, 0));
        else if (name == "--timeout-ms")
            options.timeout = std::chrono::milliseconds(std::atoi(value.c_str()));
        else if (name == "--changed-nothing")
            options.changedNothing = value;
        else
            return false;
    }
    return argc % 2 == 1 && !options.delays.empty() && !options.keys.empty() && options.count > 0;
}

class DrawingReports {
public:
    DrawingReports(Display* display, int eventBase)
        : m_display(display)
        , m_eventBase(eventBase)
    {
    }

    // Waits for the next drawing until the deadline; its time, or nothing.
    bool next(Clock::time_point deadline, Clock::time_point& at) { return nextBy(deadline, at); }

    // Lets the current burst of drawings end: no report for `quiet` (and `longest` at most).
    // Returns when the last one came.
    Clock::time_point settle(Clock::time_point last, std::chrono::microseconds quiet = 1ms,
        std::chrono::milliseconds longest = 100ms)
    {
        const Clock::time_point end = last + longest;
        Clock::time_point at;
        while (Clock::now() < end && nextBy(Clock::now() + quiet, at))
            last = at;
        return last;
    }

private:
    bool nextBy(Clock::time_point deadline, Clock::time_point& at)
    {
        pollfd connection { ConnectionNumber(m_display), POLLIN, 0 };
        for (;;) {
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == m_eventBase + XDamageNotify) {
                    at = Clock::now();
                    return true;
                }
            }
            const auto left = deadline - Clock::now();
            if (left <= 0ns)
                return false;
            // poll() counts in whole milliseconds: a wait shorter than that looks again after a
            // short sleep, a longer one is rounded up, not down.
            if (left < 1ms) {
                if (poll(&connection, 1, 0) == 0)
                    std::this_thread::sleep_for(100us);
            } else {
                poll(&connection, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
            }
        }
    }

    Display* m_display;
    int m_eventBase;
};

// Whether the program noted a key that changed nothing from FIRST to LAST (the program's file
// of such keys, read anew each time: it holds a line a key at most).
bool changedNothingBetween(const std::string& path, Clock::time_point first, Clock::time_point last)
{
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return false;
    const auto microseconds = [](Clock::time_point at) {
        return std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch()).count();
    };
    long long at = 0;
    bool found = false;
    while (!found && std::fscanf(file, " changed_nothing_us=%lld", &at) == 1)
        found = at >= microseconds(first) && at <= microseconds(last);
    std::fclose(file);
    return found;
}

KeyCode keyCodeOf(Display* display, const std::string& name)
{
    const KeySym symbol = XStringToKeysym(name.c_str());
    return symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
}

void sendKey(Display* display, KeyCode code, bool down)
{
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    XFlush(display);
}

} // namespace

int main(int argc, char* argv[])
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
            "usage: key_to_pixels [--after tick|key] [--delays FIRST-LAST[,...]] [--keys Left,Right] [--count N]\n"
            "                     [--hold KEY] [--damage WINDOW_ID] [--timeout-ms MS] [--changed-nothing FILE]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "key_to_pixels: cannot open the display\n");
        return 1;
    }
    int eventBase = 0;
    int errorBase = 0;
    int testEventBase = 0;
    int testErrorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase)
        || !XTestQueryExtension(display, &testEventBase, &testErrorBase, &major, &minor)) {
        std::fprintf(stderr, "key_to_pixels: the X server lacks DAMAGE or XTEST\n");
        return 1;
    }
    std::vector<KeyCode> codes;
    for (const std::string& key : options.keys) {
        codes.push_back(keyCodeOf(display, key));
        if (codes.back() == 0) {
            std::fprintf(stderr, "key_to_pixels: no key %s\n", key.c_str());
            return 2;
        }
    }
    const KeyCode held = options.hold.empty() ? 0 : keyCodeOf(display, options.hold);

    // Raw rectangles: one report for every drawing, with nothing to acknowledge in between.
    XDamageCreate(display, options.damaged ? options.damaged : DefaultRootWindow(display), XDamageReportRawRectangles);
    XSync(display, False);
    DrawingReports damage(display, eventBase);
    if (held)
        sendKey(display, held, true);

    Clock::time_point last = damage.settle(Clock::now(), 20ms, 500ms);
    Clock::time_point tickDrawn = last;
    int misses = 0;
    for (int i = 0; i < options.count; ++i) {
        const int delay = options.delays[i % options.delays.size()];
        if (options.afterTick) {
            if (!damage.next(Clock::now() + 2s, tickDrawn)) {
                std::fprintf(stderr, "key_to_pixels: nothing drawn for 2 s\n");
                break;
            }
            last = damage.settle(tickDrawn);
        }
        std::this_thread::sleep_until(last + std::chrono::milliseconds(delay));
        const KeyCode code = codes[i % codes.size()];
        const Clock::time_point sent = Clock::now();
        sendKey(display, code, true);
        Clock::time_point drawn;
        const bool shown = damage.next(sent + options.timeout, drawn);
        sendKey(display, code, false);
        if (shown && !options.changedNothing.empty() && changedNothingBetween(options.changedNothing, sent, drawn)) {
            std::printf("key: delay_ms=%d nothing\n", delay);
            last = damage.settle(drawn);
        } else if (shown) {
            std::printf("key: delay_ms=%d latency_us=%lld\n", delay,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(drawn - sent).count()));
            last = damage.settle(drawn);
        } else {
            std::printf("key: delay_ms=%d miss\n", delay);
            ++misses;
            last = Clock::now();
        }
        std::fflush(stdout);
    }
    if (held)
        sendKey(display, held, false);
    XCloseDisplay(display);
    return misses * 4 > options.count ? 3 : 0;
}
