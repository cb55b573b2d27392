// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

#include <memory>
#include <string_view>
#include <vector>

class QLabel;

namespace spadorn {

class CellGrid;
class CellPixmaps;
struct LabelSpec;

// The play area `Ekran`: a black panel with a single border line that shows the board
// and preview cells of a CellGrid, the well frame and the eight labels. It paints only
// the part of itself that was invalidated, so a tick costs the cells that changed.
class PlayArea : public QFrame {
    Q_OBJECT
public:
    explicit PlayArea(const CellGrid& grid, QWidget* parent = nullptr);
    ~PlayArea() override;

    // The cell's rectangle in logical pixels, relative to the play area.
    QRect cellRect(int index) const;
    // Asks for one repaint of all the cells listed, and of the cells between them.
    void updateCells(const std::vector<int>& indexes);

    // One of the labels by its object name; nullptr for an unknown name.
    QLabel* label(std::string_view name) const;

    // The font of a label: "MS Sans Serif" where it exists, else a bold sans serif
    // with Polish letters, sized in pixels so the layout does not follow the screen's dpi.
    static QFont labelFont(const LabelSpec& spec);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void createLabels();

    const CellGrid& m_grid;
    std::unique_ptr<CellPixmaps> m_cellPixmaps;
};

} // namespace spadorn
