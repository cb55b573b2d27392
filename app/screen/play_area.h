// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QLabel;

namespace spadorn {

class CellGrid;
class CellPixmaps;
class WellFrame;

// The play area `Ekran`: a black panel with a single border line that shows the board
// and preview cells of a CellGrid, the well frame and the eight labels, and names its parts
// for screen readers. It paints only the part of itself that was invalidated, so a tick
// costs the cells that changed.
class PlayArea : public QFrame {
    Q_OBJECT
public:
    // The three values beside the well.
    enum class Status { Score, Rows, Speed };

    explicit PlayArea(const CellGrid& grid, QWidget* parent = nullptr);
    ~PlayArea() override;

    // The cell's rectangle in logical pixels, relative to the play area.
    QRect cellRect(int index) const;
    // Asks for one repaint of all the cells listed.
    void updateCells(const std::vector<int>& indexes);

    // Shows `text` as the value of `status`; a text already shown costs nothing.
    void showStatus(Status status, std::string_view text);
    // The "Pauza" notice.
    void setPauseNoticeVisible(bool visible);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A value label with the caption that screen readers read with it, "Punkty: 8", and the
    // text it shows now.
    struct StatusLabel {
        QLabel* value { nullptr };
        const QLabel* caption { nullptr };
        std::string shown;
    };

    void createLabels();
    void nameParts();
    QLabel* label(std::string_view name) const;
    StatusLabel statusLabel(std::string_view value, std::string_view caption) const;

    const CellGrid& m_grid;
    std::unique_ptr<CellPixmaps> m_cellPixmaps;
    WellFrame* m_wellFrame { nullptr };
    QLabel* m_pauseNotice { nullptr };
    std::array<StatusLabel, 3> m_statusLabels;
};

} // namespace spadorn
