// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QStyle>

namespace spadorn {

// One of the style's standard icons, asked of `style` only when it is first drawn. Asking for
// some of them at once has Qt read a picture of its own, and guessing that picture's format
// loads every image plugin Qt has, which then stays in memory. Guarded by image_plugins_test.
QIcon deferredStandardIcon(const QStyle* style, QStyle::StandardPixmap which);

} // namespace spadorn
