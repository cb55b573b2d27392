// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace spadorn {

// Reads one of the program's own PNG pictures from its resources. The format is named, not
// guessed: guessing has Qt load every image plugin it has (and their libraries, a few hundred
// kilobytes that would stay in memory) to ask each whether it knows the picture. A picture that
// cannot be read is a null image and a warning. Guarded by image_plugins_test and assumptions_test.
// A picture offered for the path is returned instead, once (see offerOwnPicture).
QImage readOwnPng(const QString& path);
// The same without the offered pictures; safe on any thread.
QImage decodeOwnPng(const QString& path);

// Where the background picture and the window icon's picture of one size lie in the resources.
QString backgroundPicturePath();
QString iconPicturePath(int size);

// A picture decoded ahead, on another thread while the program starts, for the first read of its
// path to take. Offered pictures are kept until read or dropped; main thread only.
void offerOwnPicture(const QString& path, QImage picture);
void dropOfferedPictures();

} // namespace spadorn
