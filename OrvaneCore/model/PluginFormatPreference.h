#pragma once
// The user's preferred plug-in format, kept in the user defaults ("preferredPluginFormat"), and
// which format to take when a family offers several. One app-wide instance, on the main thread;
// the family and variant choices ask it, views listen to preferredChanged().

#include "OrvaneCore/model/PluginFormat.h"
#include "platform/UserDefaults.h"

#include <QList>
#include <QObject>
#include <memory>
#include <optional>

namespace orvane {

class PluginFormatPreference : public QObject {
    Q_OBJECT

public:
    static inline const QString defaultsKey = QStringLiteral("preferredPluginFormat");

    // Reads the stored raw value; anything but "vst3" or "vst2" gives au. Writes nothing.
    explicit PluginFormatPreference(platform::UserDefaults& defaults, QObject* parent = nullptr);

    static PluginFormatPreference& shared();
    static std::unique_ptr<PluginFormatPreference> makeShared();

    PluginFormat preferred() const { return preferred_; }
    // Stores and writes the setting on every call; notifies only a change.
    void setPreferred(PluginFormat format);

    // The preferred format, then the other two in declaration order.
    QList<PluginFormat> formatOrder() const;
    // The first of formatOrder() among `available`; none when `available` is empty.
    std::optional<PluginFormat> preferredFormat(const QList<PluginFormat>& available) const;

signals:
    void preferredChanged();

private:
    platform::UserDefaults& defaults_;
    PluginFormat preferred_;
};

} // namespace orvane
