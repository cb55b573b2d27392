// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace spadorn {

// What the rules need from the world around them. The desktop binding implements
// it with Qt; tests implement it with a scripted fake.
class Platform {
public:
    virtual ~Platform() = default;

    // A uniform number in [0, 1).
    virtual double random() = 0;
    // Shows the modal "Gra skończona!" box and returns when the player has closed it.
    virtual void showGameOver() = 0;
    virtual void setTickInterval(int milliseconds) = 0;
    // The check mark of the pause menu item.
    virtual bool isPaused() const = 0;
};

} // namespace spadorn
