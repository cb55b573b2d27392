// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/board_types.h"
#include "display/window_layout.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <string_view>

namespace spadorn {

// The plain types of the display layer as Qt takes them.

inline QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QColor toQColor(Rgb color) { return { color.red, color.green, color.blue }; }

inline QRect toPixels(const TwipRect& rect)
{
    return { twipsToPixels(rect.left), twipsToPixels(rect.top), twipsToPixels(rect.width), twipsToPixels(rect.height) };
}

} // namespace spadorn
