/*
 * Keeps one picture in step with the plug-in it stands for. Store signals and setPlugin() lead to
 * refresh(), which compares the load identity with the last one requested and asks the store when
 * they differ. The answer comes through a callback that replaces image_ and emits imageChanged().
 */
#include "OrvaneCore/cards/PluginThumbnail.h"

#include <QPointer>

namespace orvane {

PluginThumbnail::PluginThumbnail(const AudioPlugin& plugin, int maxPixel, ThumbnailStore& store, QObject* parent)
    : QObject(parent), plugin_(plugin), maxPixel_(maxPixel), store_(store) {
    connect(&store_, &ThumbnailStore::existingChanged, this, &PluginThumbnail::refresh);
    connect(&store_, &ThumbnailStore::revisionChanged, this, &PluginThumbnail::refresh);
    refresh();
}

void PluginThumbnail::setPlugin(const AudioPlugin& plugin) {
    plugin_ = plugin;
    refresh();
}

QString PluginThumbnail::pictureKey(const AudioPlugin& plugin) {
    return plugin.visualKeyOverride ? *plugin.visualKeyOverride : plugin.componentKey();
}

QString PluginThumbnail::loadIdentity() const {
    const QString key = pictureKey(plugin_);
    return key + u'#' + QString::number(store_.revisions().value(key, 0)) + u'#' +
           (store_.existing().contains(key) ? QStringLiteral("true") : QStringLiteral("false"));
}

void PluginThumbnail::refresh() {
    const QString identity = loadIdentity();
    if (identity == requestedIdentity_)
        return;
    // Recorded before the answer arrives, so a second signal with the same identity starts
    // nothing. A first picture turns "K#0#false" into "K#0#true", which does.
    requestedIdentity_ = identity;
    const quint64 generation = ++generation_;
    store_.image(plugin_, maxPixel_, [self = QPointer<PluginThumbnail>(this), generation](std::optional<QImage> image) {
        if (!self || generation != self->generation_)
            return; // gone, or a newer load was asked for
        self->image_ = std::move(image);
        emit self->imageChanged();
    });
}

} // namespace orvane
