#include "OrvaneCore/library/RegisteredComponents.h"

#include "OrvaneCore/model/TextNormalization.h"

namespace orvane {

namespace {

std::optional<PluginType> sharedType(const QList<RegisteredComponents::Entry>& entries) {
    if (entries.isEmpty())
        return std::nullopt;
    const PluginType first = entries.first().type;
    for (const RegisteredComponents::Entry& entry : entries) {
        if (entry.type != first)
            return std::nullopt;
    }
    return first;
}

} // namespace

RegisteredComponents::RegisteredComponents() : RegisteredComponents(platform::ComponentRegistry::shared()) {}

RegisteredComponents::RegisteredComponents(const platform::ComponentRegistry& registry) {
    for (const platform::ComponentRegistry::Component& component : registry.components()) {
        if (!component.description || !component.name)
            continue;
        const PluginType type = PluginType::fromAUTypeCode(component.description->type);
        if (type == PluginType::unknown)
            continue;
        const QString& fullName = *component.name;
        const Entry entry{fullName, type,
                          ComponentCodes{component.description->type, component.description->subtype,
                                         component.description->manufacturer}};
        const QString key = normalizedName(fullName);
        componentsByName[key].append(entry);
        const qsizetype colon = fullName.indexOf(u':');
        if (colon >= 0) {
            const QString shortKey = normalizedName(QStringView(fullName).sliced(colon + 1));
            if (shortKey != key)
                componentsByName[shortKey].append(entry);
        }
    }
}

std::optional<RegisteredComponents::Entry> RegisteredComponents::entry(QStringView firstName,
                                                                       QStringView secondName) const {
    for (const QStringView name : {firstName, secondName}) {
        const auto found = componentsByName.constFind(normalizedName(name));
        if (found != componentsByName.constEnd() && found->size() == 1)
            return found->first();
    }
    return std::nullopt;
}

PluginType RegisteredComponents::type(QStringView firstName, QStringView secondName) const {
    for (const QStringView name : {firstName, secondName}) {
        const auto found = componentsByName.constFind(normalizedName(name));
        if (found == componentsByName.constEnd())
            continue;
        if (const std::optional<PluginType> type = sharedType(*found))
            return *type;
    }
    return PluginType::unknown;
}

QString RegisteredComponents::normalizedName(QStringView name) {
    return alphanumericKey(name);
}

} // namespace orvane
