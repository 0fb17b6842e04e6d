#include "OrvaneCore/matching/FormatLinkStore.h"

#include "platform/SharedInstance.h"

namespace orvane {

namespace {

using platform::UserDefaults;

QSet<QString> readTextSet(const UserDefaults& defaults, const QString& key) {
    const QStringList texts = defaults.stringArray(key);
    return QSet<QString>(texts.begin(), texts.end());
}

} // namespace

FormatLinkStore::FormatLinkStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent), links_(defaults.stringDictionary(linksKey)), splits_(readTextSet(defaults, splitsKey)),
      manufacturerAliases_(defaults.stringDictionary(manufacturerAliasesKey)),
      manufacturerDisplayNames_(defaults.stringDictionary(manufacturerDisplayNamesKey)) {}

FormatLinkStore& FormatLinkStore::shared() {
    return platform::SharedInstance<FormatLinkStore>::get();
}

std::unique_ptr<FormatLinkStore> FormatLinkStore::makeShared() {
    return std::make_unique<FormatLinkStore>(UserDefaults::standard());
}

} // namespace orvane
