// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace spadorn {

// Reads one of the program's own PNG pictures from its resources. The format is named, not
// guessed: guessing has Qt load every image plugin it has (and their libraries, a few hundred
// kilobytes that would stay in memory) to ask each whether it knows the picture. A picture that
// cannot be read is a null image and a warning. Guarded by image_plugins_test and assumptions_test.
QImage readOwnPng(const QString& path);

} // namespace spadorn
