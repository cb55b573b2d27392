// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup/startup_preload.h"

#include "app/quirks/own_pictures.h"
#include "app/quirks/program_icon.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>

namespace spadorn {

StartupPreload::StartupPreload()
{
    // Before the thread: its first allocation would open a malloc arena of its own, and what
    // fontconfig allocates there kept about 0.15 MB more resident for the rest of the run. One
    // arena serves every thread of the program; they allocate little and seldom at the same time.
    mallopt(M_ARENA_MAX, 1);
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
