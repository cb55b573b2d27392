// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen/screen_reader_names.h"

#include "app/screen/play_area.h"
#include "display/cell_grid.h"

#include <QLabel>

namespace spadorn {

namespace {

const QString kWellName = QStringLiteral("Studnia");
const QString kPreviewName = QStringLiteral("Następny klocek");

} // namespace

void nameParts(PlayArea& ekran)
{
    if (auto* frame = ekran.findChild<QWidget*>(QStringLiteral("Ramka"), Qt::FindDirectChildrenOnly))
        frame->setAccessibleName(kWellName);

    // The preview is painted by the play area itself; this empty widget only marks its place
    // for screen readers.
    QRect previewRect;
    for (int index = CellGrid::kBoardCount; index < CellGrid::kCount; ++index)
        previewRect |= ekran.cellRect(index);
    auto* preview = new QWidget(&ekran);
    preview->setObjectName(QStringLiteral("Next_One"));
    preview->setAttribute(Qt::WA_TransparentForMouseEvents);
    preview->setFocusPolicy(Qt::NoFocus);
    preview->setGeometry(previewRect);
    preview->setAccessibleName(kPreviewName);
}

void nameValue(QLabel& value, const QLabel& caption)
{
    value.setAccessibleName(caption.text() + QLatin1Char(' ') + value.text());
}

} // namespace spadorn
