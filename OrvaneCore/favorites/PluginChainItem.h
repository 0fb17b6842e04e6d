#pragma once
// One plug-in of a chain (`PluginChain::Item`), saved with what is needed to insert it when the
// library no longer lists its component key. Its own id lets one plug-in stand twice in a chain.

#include <QString>
#include <QUuid>

namespace orvane {

struct PluginChainItem {
    QUuid id{};
    QString componentKey{}; // looked up in the library at insertion
    QString name{};
    QString manufacturer{}; // the source manufacturer when the plug-in had one

    bool operator==(const PluginChainItem&) const = default;
};

} // namespace orvane
