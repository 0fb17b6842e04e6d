#include "OrvaneCore/uad/UADAuthorizationStore.h"

#include "platform/SharedInstance.h"

#include <QThread>

namespace orvane {

namespace {

using platform::UserDefaults;

QHash<QString, bool> readCorrections(const UserDefaults& defaults) {
    QHash<QString, bool> corrections;
    const QVariantMap stored =
        defaults.dictionaryOf(UADAuthorizationStore::correctionsKey, UserDefaults::Type::Boolean);
    for (auto it = stored.begin(); it != stored.end(); ++it)
        corrections.insert(it.key(), it.value().toBool());
    return corrections;
}

} // namespace

UADAuthorizationStore::UADAuthorizationStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults), corrections_(readCorrections(defaults)) {}

UADAuthorizationStore& UADAuthorizationStore::shared() {
    return platform::SharedInstance<UADAuthorizationStore>::get();
}

std::unique_ptr<UADAuthorizationStore> UADAuthorizationStore::makeShared() {
    return std::make_unique<UADAuthorizationStore>(UserDefaults::standard());
}

void UADAuthorizationStore::setCorrection(const QString& componentKey, bool visible) {
    Q_ASSERT(QThread::currentThread() == thread());
    const auto existing = corrections_.constFind(componentKey);
    const bool changed = existing == corrections_.cend() || *existing != visible;
    corrections_.insert(componentKey, visible);
    save();
    if (changed)
        emit correctionsChanged();
}

void UADAuthorizationStore::save() {
    QVariantMap corrections;
    for (auto it = corrections_.cbegin(); it != corrections_.cend(); ++it)
        corrections.insert(it.key(), it.value());
    defaults_.set(correctionsKey, corrections);
}

void UADAuthorizationStore::reapplyToNewPlugins(const QList<AudioPlugin>& plugins) {
    Q_ASSERT(QThread::currentThread() == thread());
    Q_UNUSED(plugins);
}

} // namespace orvane
