// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <chrono>

namespace spadorn {

// Qt's raster painter shares a large fill out among the threads of the global thread pool, as it
// does the background's smooth stretch at every start. The pool starts up to one thread per core
// for it and keeps each idle thread for 30 s: on a machine of 15 cores, the first picture left
// eight threads waiting for half a minute, holding about 0.2 MB of stacks, while nothing else
// asks the pool for work (the play area's paints, whole or a frame's cells, are drawn without it).
// endIdlePaintThreads() has an idle thread of the pool end after kIdlePaintThreadTime, so that a
// start-up's paints or a resize still reuse the threads and the idle game does not keep them.
// Guarded by idle_paint_threads_test and e2e desktop_matrix.sh (no pooled thread left in the idle
// game under each desktop); the memory it frees shows in bench/measure_app.sh (rss).
inline constexpr std::chrono::milliseconds kIdlePaintThreadTime { 1000 };

// After the application object is made: sets the pool's idle time and, a few seconds later,
// looks once whether Qt's pooled threads end when idle (checkPooledThreadsEnd).
void endIdlePaintThreads();

// The threads of this process that Qt named as a thread pool's own, by their thread ids.
QList<int> pooledThreads();

// Notes the pooled threads there are now and warns when any of them still runs `later` on:
// they are not the global pool's, or that pool no longer ends idle threads (Qt then paints
// with threads this answer does not reach, and it may have to change).
void checkPooledThreadsEnd(std::chrono::milliseconds later = 2 * kIdlePaintThreadTime);

} // namespace spadorn
