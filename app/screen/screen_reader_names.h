// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLabel;

namespace spadorn {

class PlayArea;

// Gives the well and the preview of the play area names that screen readers read.
void nameParts(PlayArea& ekran);

// A value label read on its own says only "8"; its accessible name carries the caption too,
// "Punkty: 8". Call it again whenever the value changes.
void nameValue(QLabel& value, const QLabel& caption);

} // namespace spadorn
