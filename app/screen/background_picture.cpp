// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen/background_picture.h"

#include <QPainter>

namespace spadorn {

BackgroundPicture::BackgroundPicture(const QPixmap& picture, QWidget* parent)
    : QWidget(parent)
    , m_picture(picture)
{
    // The picture covers the whole widget: nothing beneath needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BackgroundPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_picture);
}

} // namespace spadorn
