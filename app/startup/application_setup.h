// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

namespace spadorn {

// The game's start, in two halves around the application object:
//
//     if (!prepareToolkit())
//         return 1;
//     QApplication application(argc, argv);
//     setUpApplication(application);
//
// The game, its measuring probe and the Qt tests all start this way.

// Settles what must precede the application object. Returns false, after one line of its own on
// standard error, when there is no display to open the window on; should Qt find none all the
// same while the application object is made, the program ends there with that line and status 1.
bool prepareToolkit();

// The application's version, desktop entry, Polish texts and style.
void setUpApplication(QApplication& application);

} // namespace spadorn
