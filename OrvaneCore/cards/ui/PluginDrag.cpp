/*
 * Packs a plug-in's component key and capsule picture into a copy drag, or hands both to the
 * recorder and starts no drag.
 */
#include "OrvaneCore/cards/ui/PluginDrag.h"

#include "OrvaneCore/cards/PluginDragPreview.h"
#include "OrvaneCore/cards/ui/CapsulePainter.h"
#include "OrvaneCore/model/AudioPlugin.h"

#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QWidget>

namespace orvane {

void PluginDrag::start(QWidget& source, const AudioPlugin& plugin, const Recorder& instead) {
    const QPixmap preview = CapsulePainter::pixmap(PluginDragPreview{plugin}.label(), source.devicePixelRatioF());
    if (instead) {
        instead(plugin.componentKey(), preview);
        return;
    }
    // Qt disposes of the drag object itself, and `setMimeData` passes it the data, so neither is
    // deleted here.
    auto* drag = new QDrag(&source);
    auto* data = new QMimeData;
    data->setText(plugin.componentKey());
    drag->setMimeData(data);
    drag->setPixmap(preview);
    drag->exec(Qt::CopyAction);
}

} // namespace orvane
