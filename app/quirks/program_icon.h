// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

#include <span>

namespace spadorn {

// The game's icon in every size it is drawn in, so that each place a desktop shows it
// (title bar, task switcher, dock) gets a picture made for its size. Each size is read when asked
// and none is kept: an icon built from files would hold them all in Qt's pixmap cache.
// Guarded by program_icon_test.
QIcon programIcon();
// The sizes it has a picture of, smallest first.
std::span<const int> programIconSizes();

} // namespace spadorn
