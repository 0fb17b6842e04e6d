#include "AbletonOrvane/capture/LiveVisualCapture.h"

#include "platform/SharedInstance.h"

namespace orvane::live {

LiveVisualCapture& LiveVisualCapture::shared() {
    return platform::SharedInstance<LiveVisualCapture>::get();
}

std::unique_ptr<LiveVisualCapture> LiveVisualCapture::makeShared() {
    return std::make_unique<LiveVisualCapture>();
}

void LiveVisualCapture::cleanUpLeftoverCaptureTracks(const QString&) {}

bool LiveVisualCapture::canCapture(PluginType) const {
    return false;
}

QList<AudioPlugin> LiveVisualCapture::capturablePlugins(const QList<AudioPlugin>&, const QList<AudioPlugin>&,
                                                        bool) const {
    return {};
}

void LiveVisualCapture::logBatchRequest(const QList<AudioPlugin>&, const QList<AudioPlugin>&, bool,
                                        const std::optional<QString>&) {}

void LiveVisualCapture::startBatch(const AudioPlugin&) {}

void LiveVisualCapture::capture(const AudioPlugin&) {}

QSet<QString> LiveVisualCapture::unavailableNativeKeys() const {
    return {};
}

void LiveVisualCapture::clearUnavailableMarks() {}

std::optional<QString> LiveVisualCapture::dawVersion() const {
    return std::nullopt;
}

QString LiveVisualCapture::helpText() const {
    return {};
}

QString LiveVisualCapture::symbolName() const {
    return {};
}

} // namespace orvane::live
