// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/program_style.h"

#include "app/quirks/quirk_log.h"

#include <QApplication>
#include <QMenuBar>
#include <QStyleFactory>

namespace spadorn {

// Wraps a fresh style of the current name in a proxy that answers two hints itself for menu bars
// and passes the rest on to that style.
void ProgramStyle::install()
{
    if (qobject_cast<ProgramStyle*>(QApplication::style()))
        return;
    const QString name = QApplication::style()->name();
    // A new instance, not the current style: setStyle() deletes the style it replaces, and the
    // proxy owns its base.
    QStyle* base = QStyleFactory::create(name);
    if (!base)
        qCWarning(lcQuirks, "no style named \"%s\" to build on: the program's style stands on Qt's default", qPrintable(name));
    QApplication::setStyle(base ? new ProgramStyle(base) : new ProgramStyle);
}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
    QStyleHintReturn* returnData) const
{
    const bool menuBar = qobject_cast<const QMenuBar*>(widget);
    // Drop-down menus are QMenu, so they, like a null widget, get the base style's answer.
    if (menuBar && (hint == SH_MenuBar_AltKeyNavigation || hint == SH_UnderlineShortcut))
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace spadorn
