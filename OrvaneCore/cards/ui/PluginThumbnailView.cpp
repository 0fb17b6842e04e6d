/*
 * Paints the picture its `PluginThumbnail` holds at that moment, or the type's placeholder while
 * there is none; a changed picture or plug-in only schedules a repaint.
 */
#include "OrvaneCore/cards/ui/PluginThumbnailView.h"

#include "OrvaneCore/cards/ui/PluginThumbnailPainter.h"

#include <QPainter>

namespace orvane {

PluginThumbnailView::PluginThumbnailView(const AudioPlugin& plugin, int maxPixel, ThumbnailStore& store,
                                         QWidget* parent)
    : QWidget(parent), thumbnail_(plugin, maxPixel, store) {
    // `update` has several overloads, so the empty `qOverload` picks the one without arguments.
    connect(&thumbnail_, &PluginThumbnail::imageChanged, this, qOverload<>(&QWidget::update));
}

void PluginThumbnailView::setPlugin(const AudioPlugin& plugin) {
    thumbnail_.setPlugin(plugin);
    update(); // the placeholder follows the type at once
}

void PluginThumbnailView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PluginThumbnailPainter::paint(painter, rect(), thumbnail_.image(), thumbnail_.plugin().effectiveType());
}

} // namespace orvane
