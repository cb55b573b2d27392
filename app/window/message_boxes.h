// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace spadorn {

// Every message box of the program goes through here: modal, without an icon, with
// the buttons in the application's language. Tests replace it to answer and record.
class MessageBoxes {
public:
    explicit MessageBoxes(QWidget* parent = nullptr);
    virtual ~MessageBoxes() = default;

    // Yes and No, Yes the default; true when the player chose Yes.
    virtual bool askYesNo(const QString& title, const QString& text);
    // An OK button only.
    virtual void inform(const QString& title, const QString& text);

private:
    QWidget* m_parent { nullptr };
};

} // namespace spadorn
