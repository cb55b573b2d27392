// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

#include <thread>
#include <utility>
#include <vector>

namespace spadorn {

// Start-up work that needs neither the application object nor the main thread, done on a thread
// of its own while the main thread makes the application object (connects to the display, loads
// the platform plugin), so on the machine's other core:
// - fontconfig reads its configuration, 5 to 6 ms that the window's first text otherwise waits
//   for on the main thread (the font database asks for it before the window can be mapped);
// - the program's own pictures are decoded: the background and each size of the window icon.
// finish() waits for the thread and offers the pictures to readOwnPng(); the window takes them
// while it is made and shown. The gain is measured by bench/measure_app.sh (settled); guarded by
// startup_preload_test.
class StartupPreload {
public:
    StartupPreload();
    ~StartupPreload();
    StartupPreload(const StartupPreload&) = delete;
    StartupPreload& operator=(const StartupPreload&) = delete;

    // Waits for the thread; from then on readOwnPng() hands out what it decoded.
    void finish();

private:
    std::vector<std::pair<QString, QImage>> m_pictures;
    std::thread m_thread;
};

} // namespace spadorn
