// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/early_session_bus.h"

#include "app/quirks/quirk_log.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <chrono>
#include <mutex>
#include <semaphore>
#include <thread>
#include <utility>

namespace spadorn {

namespace {

// The work's stage: the application object's end bars work that has not begun, and waits for
// work that has.
enum class Stage { Waiting, Begun, Barred };
std::mutex g_stageMutex;
Stage g_stage = Stage::Waiting;
std::binary_semaphore g_workDone { 0 };

// From the application object's destructor, before it is gone.
void waitForBegunWork()
{
    Stage stage;
    {
        const std::lock_guard lock(g_stageMutex);
        stage = std::exchange(g_stage, g_stage == Stage::Waiting ? Stage::Barred : g_stage);
    }
    if (stage == Stage::Begun)
        g_workDone.acquire();
}

bool beginWork()
{
    const std::lock_guard lock(g_stageMutex);
    if (g_stage != Stage::Waiting)
        return false;
    g_stage = Stage::Begun;
    return true;
}

} // namespace

bool platformConnectsSessionBus(const QByteArray& requested)
{
    // The first of a list is tried first; what follows a colon are the plugin's options.
    const QByteArray name = requested.split(';').constFirst().split(':').constFirst();
    return name.isEmpty() || name == "xcb" || name.startsWith("wayland");
}

bool connectSessionBusEarly()
{
    if (!platformConnectsSessionBus(qgetenv("QT_QPA_PLATFORM")))
        return false;
    runOnceApplicationExists([] { QDBusConnection::sessionBus(); });
    return true;
}

void runOnceApplicationExists(std::function<void()> work)
{
    qAddPostRoutine(waitForBegunWork);
    // Qt calls no code of the program between the moment the application object's constructor
    // records the object and the loading of the platform plugin, so the thread looks for the
    // object, 5 times a millisecond: a pointer that the constructor writes once. Until it is there
    // the thread touches nothing else of Qt: the first thread to ask Qt for its thread data
    // becomes Qt's main thread.
    std::thread([work = std::move(work)] {
        using namespace std::chrono_literals;
        const auto giveUp = std::chrono::steady_clock::now() + 5s;
        while (!QCoreApplication::instance()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                qCWarning(lcQuirks, "no application object within 5 s of the start: the session bus is "
                                    "connected when it is first used");
                return;
            }
            std::this_thread::sleep_for(200us);
        }
        if (!beginWork())
            return;
        work();
        g_workDone.release();
    }).detach();
}

} // namespace spadorn
