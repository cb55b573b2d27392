// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/program_icon.h"

#include "app/quirks/own_pictures.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>

namespace spadorn {

namespace {

constexpr std::array kSizes { 16, 24, 32, 48, 64, 128, 256 };

// Reads each size from the resources when asked and keeps none: the window system copies the
// pictures once, and a kept set would hold about 0.5 MB for the rest of the run.
class ProgramIconEngine : public QIconEngine {
public:
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int size : kSizes)
            sizes << QSize(size, size);
        return sizes;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // The smallest picture drawn at least as large as asked for, else the largest.
        const int side = std::max(size.width(), size.height());
        const auto drawn = std::find_if(kSizes.begin(), kSizes.end(), [side](int s) { return s >= side; });
        const int chosen = drawn == kSizes.end() ? kSizes.back() : *drawn;
        // Through QImage: a QPixmap loaded from a file would stay in the pixmap cache.
        const QPixmap picture = QPixmap::fromImage(readOwnPng(iconPicturePath(chosen)));
        if (picture.size() == size)
            return picture;
        return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QIconEngine* clone() const override { return new ProgramIconEngine; }
};

} // namespace

QIcon programIcon() { return QIcon(new ProgramIconEngine); }

std::span<const int> programIconSizes() { return kSizes; }

} // namespace spadorn
