// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/message_boxes.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace spadorn {

namespace {

// Room around the title for the window manager's buttons.
constexpr int kTitleMarginPixels = 90;

int exec(QMessageBox& box)
{
    // The boxes show no icon, and their buttons none either.
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
    // A short text makes a narrow box, whose title the window manager would cut short.
    const int titleWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleMarginPixels;
    box.setStyleSheet(QStringLiteral("QLabel { min-width: %1px; }").arg(titleWidth));
    return box.exec();
}

} // namespace

MessageBoxes::MessageBoxes(QWidget* parent)
    : m_parent(parent)
{
}

bool MessageBoxes::askYesNo(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return exec(box) == QMessageBox::Yes;
}

void MessageBoxes::inform(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, m_parent);
    exec(box);
}

} // namespace spadorn
