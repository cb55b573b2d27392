// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen/play_area.h"

#include "app/screen/cell_pixmaps.h"
#include "app/screen/conversions.h"
#include "app/screen/label_font.h"
#include "app/screen/well_frame.h"
#include "display/cell_grid.h"
#include "display/window_layout.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPaintEvent>
#include <QPainter>

namespace spadorn {

namespace {

// A face the labels were not made for is a warning here.
Q_LOGGING_CATEGORY(lcScreen, "spadorn.screen", QtWarningMsg)

const QColor kBorderLineColor(192, 192, 192);
const QString kWellName = QStringLiteral("Studnia");
const QString kPreviewName = QStringLiteral("Następny klocek");

// Centred vertically: the stand-in fonts have taller line spacing than the labels
// were made for, and aligned to the top their digits and descenders would be cut off.
Qt::Alignment toAlignment(TextAlign align)
{
    switch (align) {
    case TextAlign::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case TextAlign::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case TextAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// A value label read on its own says only "8"; its accessible name carries the caption too.
void nameValue(QLabel& value, const QLabel& caption)
{
    value.setAccessibleName(caption.text() + QLatin1Char(' ') + value.text());
}

} // namespace

PlayArea::PlayArea(const CellGrid& grid, QWidget* parent)
    : QFrame(parent)
    , m_grid(grid)
    , m_cellPixmaps(std::make_unique<CellPixmaps>())
{
    setObjectName(QStringLiteral("Ekran"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(twipsToPixels(kEkranWidth), twipsToPixels(kEkranHeight));
    // Every paint fills its whole rectangle, so Qt need not paint the background
    // picture beneath first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::black);
    colors.setColor(QPalette::WindowText, kBorderLineColor);
    setPalette(colors);

    m_wellFrame = new WellFrame(this);
    createLabels();
    nameParts();
}

PlayArea::~PlayArea() = default;

QRect PlayArea::cellRect(int index) const
{
    const Cell& cell = m_grid.cell(index);
    return toPixels({ cell.left, cell.top, cell.width, cell.height });
}

void PlayArea::updateCells(const std::vector<int>& indexes)
{
    // The cells themselves, not the rectangle around them: the changes of a whole frame of a
    // fast drop come at once, the piece where it was and where it is now, rows apart.
    QRegion cells;
    for (int index : indexes)
        cells += cellRect(index);
    if (!cells.isEmpty())
        update(cells);
}

void PlayArea::showStatus(Status status, std::string_view text)
{
    StatusLabel& label = m_statusLabels[static_cast<std::size_t>(status)];
    if (label.shown == text)
        return;
    label.shown = text;
    label.value->setText(fromUtf8(text));
    nameValue(*label.value, *label.caption);
}

void PlayArea::setPauseNoticeVisible(bool visible) { m_pauseNotice->setVisible(visible); }

QLabel* PlayArea::label(std::string_view name) const
{
    return findChild<QLabel*>(fromUtf8(name), Qt::FindDirectChildrenOnly);
}

PlayArea::StatusLabel PlayArea::statusLabel(std::string_view value, std::string_view caption) const
{
    StatusLabel status { label(value), label(caption), {} };
    Q_ASSERT(status.value && status.caption);
    status.shown = status.value->text().toStdString();
    nameValue(*status.value, *status.caption);
    return status;
}

void PlayArea::createLabels()
{
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, toQColor(kLabelColor));
    const QStringList families = labelFamilies();
    // Said once a run, at the first play area.
    static const bool toldOfTheFace = [&families] {
        if (const QString standIn = standInFace(families); !standIn.isEmpty())
            qCWarning(lcScreen, "neither %s is installed: the labels are drawn in %s, made smaller where it is wider",
                qPrintable(families.mid(0, 2).join(QStringLiteral(" nor "))), qPrintable(standIn));
        return true;
    }();
    Q_UNUSED(toldOfTheFace);
    for (const LabelSpec& spec : kLabels) {
        auto* label = new QLabel(fromUtf8(spec.caption), this);
        label->setObjectName(fromUtf8(spec.name));
        label->setGeometry(toPixels(spec.geometry));
        // A label of fixed size tells nobody of a new size hint when its text changes.
        label->setFixedSize(label->size());
        label->setAlignment(toAlignment(spec.align));
        label->setFont(labelFont(spec, families));
        label->setPalette(colors);
        label->setAutoFillBackground(false);
        label->setFocusPolicy(Qt::NoFocus);
        label->setTextFormat(Qt::PlainText);
    }
    m_pauseNotice = label("Pauza");
    m_pauseNotice->hide();
    // In the order of Status.
    m_statusLabels = { statusLabel("Punkty", "Label1"), statusLabel("Lines", "Lines_Text"),
        statusLabel("GameSpeed", "Speed_Text") };
}

void PlayArea::nameParts()
{
    m_wellFrame->setAccessibleName(kWellName);

    // The preview is painted by the play area itself; this empty widget only marks its place
    // for screen readers.
    QRect previewRect;
    for (int index = CellGrid::kBoardCount; index < CellGrid::kCount; ++index)
        previewRect |= cellRect(index);
    auto* preview = new QWidget(this);
    preview->setObjectName(QStringLiteral("Next_One"));
    preview->setAttribute(Qt::WA_TransparentForMouseEvents);
    preview->setFocusPolicy(Qt::NoFocus);
    preview->setGeometry(previewRect);
    preview->setAccessibleName(kPreviewName);
}

void PlayArea::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRegion& dirty = event->region();
    for (const QRect& rect : dirty)
        painter.fillRect(rect, Qt::black);
    const qreal ratio = devicePixelRatioF();
    for (int index = 0; index < CellGrid::kCount; ++index) {
        const QRect rect = cellRect(index);
        if (dirty.intersects(rect))
            painter.drawPixmap(rect.topLeft(), m_cellPixmaps->pixmap(m_grid.cell(index), rect.size(), ratio));
    }
    // The border line lies outside the contents: most paints are of cells well inside.
    if (!contentsRect().contains(dirty.boundingRect()))
        drawFrame(&painter);
}

} // namespace spadorn
