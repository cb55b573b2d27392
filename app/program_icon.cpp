// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program_icon.h"

#include <array>

namespace spadorn {

// Builds one icon from square PNG resources of seven sizes: size 16, for example, is registered
// from spadorn-16.png as 16 by 16.
QIcon programIcon()
{
    static constexpr std::array kSizes { 16, 24, 32, 48, 64, 128, 256 };
    QIcon icon;
    for (int size : kSizes)
        icon.addFile(QStringLiteral(":/spadorn/icons/spadorn-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace spadorn
