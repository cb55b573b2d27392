// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ctime>

// The CPU time of the whole process, all threads, in µs.
inline long long processCpuMicroseconds()
{
    timespec spent {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    return static_cast<long long>(spent.tv_sec) * 1000000 + spent.tv_nsec / 1000;
}
