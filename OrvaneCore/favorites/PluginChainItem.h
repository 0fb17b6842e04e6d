#pragma once
// One plug-in of a chain (`PluginChain::Item`), saved with what is needed to insert it when the
// library no longer lists its component key. Its own id lets one plug-in stand twice in a chain.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>
#include <optional>

namespace orvane {

struct PluginChainItem {
    QUuid id{};
    QString componentKey{}; // looked up in the library at insertion
    QString name{};
    QString manufacturer{}; // the source manufacturer when the plug-in had one

    bool operator==(const PluginChainItem&) const = default;

    // Its object in the chains file: all four keys, the id in upper case.
    QJsonObject toJson() const;
    // None unless all four keys hold texts and "id" a UUID.
    static std::optional<PluginChainItem> fromJson(const QJsonValue& json);
};

} // namespace orvane
