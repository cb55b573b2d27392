// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/cell_grid.h"

#include <QHash>
#include <QPixmap>

class QPainter;

namespace spadorn {

// The pictures of the cells, each rendered once per shape, colours, size and device pixel
// ratio, so that a paint only copies pixels. A cell without a border is rendered on black,
// as the play area shows it, and copied as it is; a bordered cell overlaps its neighbours
// and is rendered on transparency, to be drawn over them.
class CellPixmaps {
public:
    // The picture of `cell` at `size` logical pixels, sharp at `devicePixelRatio`.
    const QPixmap& pixmap(const Cell& cell, QSize size, qreal devicePixelRatio);

    // Draws `cell` into `rect` on black. The pictures are made with it.
    static void paintCell(QPainter& painter, const Cell& cell, const QRect& rect);

    int size() const { return static_cast<int>(m_pixmaps.size()); }

private:
    struct Key {
        CellStyle style;
        Rgb back;
        bool hasBorder;
        Rgb border;
        QSize size;
        qreal devicePixelRatio;

        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& key, size_t seed = 0) noexcept
        {
            const auto rgb = [](Rgb color) { return (color.red << 16) | (color.green << 8) | color.blue; };
            return qHashMulti(seed, static_cast<int>(key.style), rgb(key.back), key.hasBorder, rgb(key.border),
                key.size.width(), key.size.height(), key.devicePixelRatio);
        }
    };

    QHash<Key, QPixmap> m_pixmaps;
};

} // namespace spadorn
