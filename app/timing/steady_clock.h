// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace spadorn {

// The clock the timing classes run on unless a test gives them one of its own.
inline std::chrono::nanoseconds steadyNow() { return std::chrono::steady_clock::now().time_since_epoch(); }

} // namespace spadorn
