// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWindow;
struct gtk_surface1;
struct wl_surface;

namespace spadorn {

// mutter 43 on Wayland centres a window over its parent only when it knows the window as a
// dialog, and a Wayland client can tell it that only through GTK's own protocol, gtk_shell1
// (gtk_surface1.set_modal); the parent named through xdg_toplevel.set_parent alone leaves a box
// at the first free place, the game window's top-left corner. A ModalMark on a box's window
// marks every mapping of it as a modal dialog before its first picture: mutter then centres it
// over the game, and hands the keyboard to it when the game is clicked. Nothing happens off
// Wayland. A compositor that offers no gtk_shell1 (KWin, weston, sway: they place a box
// themselves) is told nothing, which is logged once as information; a window without a Wayland
// surface is logged once as a warning.
// Guarded by desktop_matrix.sh: under mutter on Wayland every box must open centred over the game.
class ModalMark : public QObject {
public:
    // Follows the window for as long as it lives, as its child.
    explicit ModalMark(QWindow& window);
    ~ModalMark() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mark();

    QWindow& m_window;
    // A surface takes one gtk_surface1 only: asking twice is a protocol error that ends the
    // program, so the surface marked last is never asked again while the window is shown.
    wl_surface* m_markedSurface { nullptr };
    gtk_surface1* m_mark { nullptr };
};

} // namespace spadorn
