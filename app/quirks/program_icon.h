// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace spadorn {

// The game's icon in every size it is drawn in, so that each place a desktop shows it
// (title bar, task switcher, dock) gets a picture made for its size.
QIcon programIcon();

} // namespace spadorn
