// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/own_pictures.h"

#include "app/quirks/quirk_log.h"

#include <QImageReader>

namespace spadorn {

QImage readOwnPng(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    QImage picture = reader.read();
    // Without Qt's own PNG reader, or without the picture in the resources, the window shows
    // black where the picture belongs.
    if (picture.isNull())
        qCWarning(lcQuirks, "cannot read the picture %s as PNG: %s", qPrintable(path), qPrintable(reader.errorString()));
    return picture;
}

} // namespace spadorn
