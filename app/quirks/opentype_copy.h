// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <functional>

namespace spadorn {

// Debian's URW fonts, Nimbus Sans Narrow among them, hold each face three times: in two Type 1
// files and in an OpenType one, which fontconfig names by another foundry. Qt takes the copy it
// met first, a Type 1 file, and FreeType takes about 1 ms to open a Type 1 face against 0.1 to
// 0.3 ms for the OpenType one; the window's first picture waits for that, once for each style
// its labels use.
//
// Returns FAMILIES with the first family fontconfig knows named as "family [foundry]" by the
// foundry of its OpenType copy, where it has one beside a Type 1 copy of another foundry. Qt
// reads a foundry only from the first family of a list, so the families before it, which are
// not installed, are left out; the rest stay as fallbacks. Otherwise FAMILIES is returned as
// it is. Needs the application object. Warns, and changes nothing, when Qt's font database
// does not list the family under that foundry. Guarded by opentype_copy_test.
QStringList preferOpenTypeCopy(const QStringList& families);
// The same, with the families of Qt's font database read from qtFamilies, and only where they are
// needed: tests hand in a list without the OpenType copy.
QStringList preferOpenTypeCopy(const QStringList& families, const std::function<QStringList()>& qtFamilies);

} // namespace spadorn
