/*
 * Holds the preferred format in memory, read once from the user defaults on construction, and
 * turns it into a search order over the three formats. setPreferred() updates the member and the
 * defaults together, so getters never go back to the defaults. A choice among offered formats runs
 * through formatOrder().
 */
#include "OrvaneCore/model/PluginFormatPreference.h"

#include "platform/MainThread.h"
#include "platform/SharedInstance.h"

#include <QThread>

namespace orvane {

PluginFormatPreference::PluginFormatPreference(platform::UserDefaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults),
      preferred_(PluginFormat::fromRaw(defaults.string(defaultsKey)).value_or(PluginFormat::au)) {}

PluginFormatPreference& PluginFormatPreference::shared() {
    return platform::SharedInstance<PluginFormatPreference>::get();
}

std::unique_ptr<PluginFormatPreference> PluginFormatPreference::makeShared() {
    return std::make_unique<PluginFormatPreference>(platform::UserDefaults::standard());
}

// The member and the defaults both hold the new format before the signal, so a slot that reads
// either one sees it.
void PluginFormatPreference::setPreferred(PluginFormat format) {
    Q_ASSERT(platform::MainThread::isCurrent());
    const bool changed = format != preferred_;
    preferred_ = format;
    defaults_.set(defaultsKey, format.rawValue());
    if (changed)
        emit preferredChanged();
}

QList<PluginFormat> PluginFormatPreference::formatOrder() const {
    QList<PluginFormat> order = {preferred_};
    for (const PluginFormat format : PluginFormat::allCases) {
        if (format != preferred_)
            order << format;
    }
    return order;
}

// With vst3 preferred the order is vst3, au, vst2, so an offer of {vst2, au} gives au: the order
// of `available` plays no part.
std::optional<PluginFormat> PluginFormatPreference::preferredFormat(const QList<PluginFormat>& available) const {
    for (const PluginFormat format : formatOrder()) {
        if (available.contains(format))
            return format;
    }
    return available.isEmpty() ? std::nullopt : std::optional<PluginFormat>(available.first());
}

} // namespace orvane
