// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup/startup_preload.h"

#include "app/quirks/own_pictures.h"
#include "app/quirks/program_icon.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>

namespace spadorn {

namespace {

// Made before the thread: a thread's first allocation would open a malloc arena of its own, and
// what fontconfig allocates there kept about 0.2 MB more resident for the rest of the run. One
// arena serves every thread of the program; they allocate little and seldom at the same time.
bool shareOneMallocArena() { return mallopt(M_ARENA_MAX, 1) == 1; }

} // namespace

StartupPreload::StartupPreload()
    : m_sharedArena(shareOneMallocArena())
    , m_thread([this] {
        FcInit();
        m_pictures.emplace_back(backgroundPicturePath(), QImage());
        for (int size : programIconSizes())
            m_pictures.emplace_back(iconPicturePath(size), QImage());
        for (auto& [path, picture] : m_pictures)
            picture = decodeOwnPng(path);
    })
{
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
