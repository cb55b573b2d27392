// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/deferred_icon.h"

#include <QIconEngine>
#include <QPointer>

#include <optional>

namespace spadorn {

namespace {

// Hands out an icon whose engine holds only a style and the wanted standard icon. Painting,
// pixmaps and size queries go through icon(), which asks the style at the first call and answers
// from the kept result afterwards.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap which)
        : m_style(style)
        , m_which(which)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // A copy takes along an icon already fetched; one made earlier asks the style for itself.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& icon()
    {
        // If the style is gone before the first use, an empty icon is kept and the style is not
        // asked again.
        if (!m_icon)
            m_icon = m_style ? m_style->standardIcon(m_which) : QIcon();
        return *m_icon;
    }

    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_which;
    std::optional<QIcon> m_icon;
};

} // namespace

QIcon deferredStandardIcon(const QStyle* style, QStyle::StandardPixmap which)
{
    return QIcon(new DeferredIconEngine(style, which));
}

} // namespace spadorn
