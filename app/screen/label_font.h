// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/window_layout.h"

#include <QFont>
#include <QStringList>

namespace spadorn {

// The faces the labels are drawn in, the first installed one of the list: the bitmap font the
// labels were made for, then narrow faces that keep "Punkty:" and "Prędkość:" whole at the full
// size, then the faces a distribution is sure to have.
QStringList labelFamilies();

// The label's font in the first installed face of `families`, bold, at the label's size, or
// smaller where that face would not fit the label's widest text inside its box.
QFont labelFont(const LabelSpec& spec, const QStringList& families = labelFamilies());

// The face the labels are drawn in when it is none of the two they were made for (the first two
// of `families`); empty otherwise.
QString standInFace(const QStringList& families = labelFamilies());

} // namespace spadorn
