// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/own_pictures.h"

#include "app/quirks/quirk_log.h"

#include <QHash>
#include <QImageReader>

namespace spadorn {

namespace {

QHash<QString, QImage>& offeredPictures()
{
    static QHash<QString, QImage> pictures;
    return pictures;
}

} // namespace

QImage readOwnPng(const QString& path)
{
    if (QImage offered = offeredPictures().take(path); !offered.isNull())
        return offered;
    return decodeOwnPng(path);
}

QImage decodeOwnPng(const QString& path)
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

QString backgroundPicturePath() { return QStringLiteral(":/spadorn/background.png"); }

QString iconPicturePath(int size) { return QStringLiteral(":/spadorn/icons/spadorn-%1.png").arg(size); }

void offerOwnPicture(const QString& path, QImage picture)
{
    if (!picture.isNull())
        offeredPictures().insert(path, std::move(picture));
}

void dropOfferedPictures() { offeredPictures().clear(); }

} // namespace spadorn
