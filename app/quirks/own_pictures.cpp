// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/own_pictures.h"

#include <QImageReader>

namespace spadorn {

QImage readOwnPng(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace spadorn
