// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace spadorn::test {

// The help box's text as the player must read it, written out here rather than taken from the
// window, so that a change to the program's copy shows up as a failure.
inline const QString kHelpText = QString::fromUtf8(
    "Czasami pod Windows 98 (ewentualnie Windows 95 z zainstalowanym Internet Explorer`em 4.0) zdają się "
    "występować pewne problemy, tzn. mimo rozdzielczości 800x600 na ekranie nie mieści się cały ''obszar gry'' "
    "Należy wtedy grę uruchomić w rozdzielczości wyższej niż 800x600\n\n"
    "Jeżeli uważasz że komputer ze zbyt dużym opóźnieniem reaguje na naciskane klawisze zmniejsz "
    "''Opóźnianie powtarzania'' w ustawieniach klawiatury w Panelu Sterowania.");

} // namespace spadorn::test
