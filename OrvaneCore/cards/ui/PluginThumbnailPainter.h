#pragma once
// Draws a plug-in's picture letterboxed on black, or, without one, the type placeholder: a
// gradient of the type colour with the type's symbol. Used by PluginThumbnailView and by the
// delegates that paint cards and rows.

#include "OrvaneCore/model/PluginType.h"

#include <QImage>
#include <QRectF>
#include <optional>

class QPainter;

namespace orvane {

class PluginThumbnailPainter {
public:
    PluginThumbnailPainter() = delete;

    static void paint(QPainter& painter, const QRectF& rect, const std::optional<QImage>& image, PluginType type);
    // Where the picture lands: fitted and centred, never cropped.
    static QRectF fittedRect(const QSizeF& picture, const QRectF& frame);
};

} // namespace orvane
