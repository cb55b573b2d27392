// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/menu_key_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QMenuBar>
#include <QPointer>
#include <QStyleFactory>

#include <optional>

namespace spadorn {

namespace {

// An icon that asks the style for the real one when it is first needed.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap which)
        : m_style(style)
        , m_which(which)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& icon()
    {
        // Tested through the optional, not the icon itself, so that an empty result also counts as
        // fetched and is not asked for again.
        if (!m_icon)
            m_icon = m_style ? m_style->standardIcon(m_which) : QIcon();
        return *m_icon;
    }

    // Guarded because an icon can outlive the style, for instance when the application's style is
    // replaced; it then reads as null.
    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_which;
    std::optional<QIcon> m_icon;
};

} // namespace

void MenuKeyStyle::install()
{
    if (qobject_cast<MenuKeyStyle*>(QApplication::style()))
        return;
    // The running style cannot be wrapped itself: the proxy owns its base, while setStyle()
    // deletes the application's former style. A fresh one of the same name is made instead.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    // create() gives null for a name it does not know; a proxy without a base falls back on the
    // platform's default style.
    QApplication::setStyle(base ? new MenuKeyStyle(base) : new MenuKeyStyle);
}

int MenuKeyStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
    QStyleHintReturn* returnData) const
{
    // The cast also gives null for a null widget, so hints asked without a widget, or for anything
    // but a menu bar, keep the base style's answer.
    const bool menuBar = qobject_cast<const QMenuBar*>(widget);
    if (menuBar && (hint == SH_MenuBar_AltKeyNavigation || hint == SH_UnderlineShortcut))
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon MenuKeyStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    // The engine gets the base style, not this one: asking this one would return another deferred
    // icon, whose drawing would ask again without end. The option and widget are not passed on, as
    // the engine asks later without them.
    if (standardIcon == SP_ToolBarHorizontalExtensionButton || standardIcon == SP_ToolBarVerticalExtensionButton)
        return QIcon(new DeferredIconEngine(baseStyle(), standardIcon));
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

} // namespace spadorn
