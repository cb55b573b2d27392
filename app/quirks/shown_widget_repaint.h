// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>

class QWidget;

namespace spadorn {

// Showing a widget has Qt post it a request to repaint itself (QEvent::UpdateLater), where a
// change of size or an update() marks it for the next paint at once. The window's first layout
// shows the background and the play area while the window handles its resize to the size the
// window manager gave it, and the window's paint follows at once in the same handling: the posted
// requests then came after the first picture, and painted those widgets a second time 2-3 ms
// later (in about one start of four under openbox). Called right after `shown` were shown, this
// delivers the posted requests at once, so that the paint that follows takes them in. It warns
// where one of them had no request waiting: Qt then marks shown widgets for painting some other
// way, and this answer may go. Guarded by shown_widget_repaint_test.
void paintShownWithTheNextPaint(std::initializer_list<QWidget*> shown);

} // namespace spadorn
