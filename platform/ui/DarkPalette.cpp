/*
 * Builds one QPalette from fixed near-black greys, light text and a blue accent, then puts it on
 * the application together with the Fusion style. install() gets its colours from palette(), which
 * can also be called alone and returns a fresh copy on each call.
 */
#include "platform/ui/DarkPalette.h"

#include <QApplication>
#include <QStyleFactory>

namespace orvane::platform {

QPalette DarkPalette::palette() {
    const QColor window(0x1e, 0x1e, 0x1e);
    const QColor base(0x28, 0x28, 0x28);
    const QColor text(0xea, 0xea, 0xea);
    const QColor secondary(0x98, 0x98, 0x9d);
    const QColor accent(0x0a, 0x84, 0xff);

    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(0x2f, 0x2f, 0x2f));
    p.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x3a, 0x3c));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, secondary);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3c));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(0xff, 0x45, 0x3a));
    p.setColor(QPalette::Light, QColor(0x48, 0x48, 0x4a));
    p.setColor(QPalette::Midlight, QColor(0x3a, 0x3a, 0x3c));
    p.setColor(QPalette::Mid, QColor(0x2c, 0x2c, 0x2e));
    p.setColor(QPalette::Dark, QColor(0x12, 0x12, 0x12));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::LinkVisited, QColor(0xbf, 0x5a, 0xf2));
    // The calls above name no colour group, so each sets its role for the active, inactive and
    // disabled groups alike. The disabled greys therefore come last; set earlier, they would be
    // overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x6e, 0x6e, 0x73));
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x48, 0x48, 0x4a));
    return p;
}

void DarkPalette::install(QApplication& application) {
    // The application takes ownership of the created style, so nothing here deletes it.
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    application.setPalette(palette());
}

} // namespace orvane::platform
