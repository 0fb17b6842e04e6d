#pragma once
// The pictures of plug-in windows, one per visual key. One app-wide instance, on the main
// thread; families and cards ask hasThumbnail(), views listen to existingChanged().

#include "OrvaneCore/model/AudioPlugin.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

namespace orvane {

class ThumbnailStore : public QObject {
    Q_OBJECT

public:
    explicit ThumbnailStore(QObject* parent = nullptr);

    static ThumbnailStore& shared();
    static std::unique_ptr<ThumbnailStore> makeShared();

    // The visual keys that have a stored picture.
    const QSet<QString>& existing() const { return existing_; }
    // Notifies only when the set differs.
    void setExisting(const QSet<QString>& keys);

    bool hasThumbnail(const AudioPlugin& plugin) const { return existing_.contains(plugin.visualKey()); }

signals:
    void existingChanged();

private:
    QSet<QString> existing_;
};

} // namespace orvane
