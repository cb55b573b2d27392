// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup/startup_preload.h"

#include "app/quirks/own_pictures.h"
#include "app/quirks/program_icon.h"

#include <QThread>

#include <fontconfig/fontconfig.h>
#include <malloc.h>

namespace spadorn {

StartupPreload::StartupPreload()
{
    // Before the thread: its first allocation would open a malloc arena of its own, and what
    // fontconfig allocates there kept about 0.15 MB more resident for the rest of the run. One
    // arena serves every thread of the program; they allocate little and seldom at the same time.
    mallopt(M_ARENA_MAX, 1);
    // Qt takes the first thread that asks for its thread data for the program's main thread. The
    // picture reader below is such an object of Qt: had the thread got there before the
    // application object is made, Qt would take it for the main thread ("QApplication was not
    // created in the main() thread") and hand the window system's events on late; under load it
    // did, in 1 start of 30. Asking here settles it for this thread. Guarded by
    // preload_main_thread_test.
    QThread::currentThread();
    m_thread = std::thread([this] {
        FcInit();
        m_pictures.emplace_back(backgroundPicturePath(), decodeOwnPng(backgroundPicturePath()));
        for (int size : programIconSizes())
            m_pictures.emplace_back(iconPicturePath(size), decodeOwnPng(iconPicturePath(size)));
    });
}

StartupPreload::~StartupPreload()
{
    if (m_thread.joinable())
        m_thread.join();
}

void StartupPreload::finish()
{
    if (!m_thread.joinable())
        return;
    m_thread.join();
    for (auto& [path, picture] : m_pictures)
        offerOwnPicture(path, std::move(picture));
    m_pictures.clear();
}

} // namespace spadorn
