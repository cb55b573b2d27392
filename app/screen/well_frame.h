// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <array>

namespace spadorn {

// The outline of the well, `Ramka`: a cyan line drawn inside its bounds, no fill, so
// the cells beneath stay visible and the widget needs no background.
class WellFrame : public QWidget {
    Q_OBJECT
public:
    explicit WellFrame(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QRect, 4> bands() const;
};

} // namespace spadorn
