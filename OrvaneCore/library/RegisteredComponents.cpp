/*
 * Builds an index from normalised names to registered Audio Unit components and answers lookups
 * from it. The constructor works in two passes: the first computes types and keys in parallel, the
 * second files the entries in sequence. Lookups normalise their names with the same
 * normalizedName(), so both sides must keep using it. entry() wants a single component under a
 * name, while type() accepts several as long as they agree.
 */
#include "OrvaneCore/library/RegisteredComponents.h"

#include "OrvaneCore/model/TextNormalization.h"
#include "platform/SpreadWork.h"

#include <vector>

namespace orvane {

namespace {

// Two effects give effect, while an effect and an instrument under the same name give none, since
// the name alone cannot tell them apart.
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
    const std::vector<platform::ComponentRegistry::Component> components = registry.components();
    // Thousands of names: normalised and typed on several threads, then filed here in the
    // registry's order.
    struct Keys {
        PluginType type = PluginType::unknown;
        QString key;
        std::optional<QString> shortKey; // after the first colon, when another
    };
    // Sized before the parallel pass so that the vector does not move. Each call writes only
    // keys[i] and reads only components[i], so no lock is needed.
    std::vector<Keys> keys(components.size());
    platform::SpreadWork::forEach(components.size(), 256, [&](std::size_t i) {
        const platform::ComponentRegistry::Component& component = components[i];
        // Returning early leaves the type unknown, which makes the second pass skip the component.
        // That pass can therefore dereference the description and the name without testing them
        // again.
        if (!component.description || !component.name)
            return;
        keys[i].type = PluginType::fromAUTypeCode(component.description->type);
        if (keys[i].type == PluginType::unknown)
            return;
        const QString& fullName = *component.name;
        keys[i].key = normalizedName(fullName);
        // "Équipe: Plug-In 2" gets the key "equipeplugin2" and the short key "plugin2", so it is
        // found with or without its manufacturer.
        const qsizetype colon = fullName.indexOf(u':');
        if (colon >= 0) {
            QString shortKey = normalizedName(QStringView(fullName).sliced(colon + 1));
            // A name such as ": Reverb" gives "reverb" both ways. Filing it twice would put two
            // entries under one key, and entry() would then take the name for ambiguous.
            if (shortKey != keys[i].key)
                keys[i].shortKey = std::move(shortKey);
        }
    });
    componentsByName.reserve(qsizetype(components.size()));
    // Done in sequence because the threads must not write to one QHash together, and by index so
    // that each list keeps the registry's order.
    for (std::size_t i = 0; i < components.size(); ++i) {
        const platform::ComponentRegistry::Component& component = components[i];
        const PluginType type = keys[i].type;
        if (type == PluginType::unknown)
            continue;
        const Entry entry{*component.name, type,
                          ComponentCodes{component.description->type, component.description->subtype,
                                         component.description->manufacturer}};
        componentsByName[keys[i].key].append(entry);
        if (keys[i].shortKey)
            componentsByName[*keys[i].shortKey].append(entry);
    }
}

std::optional<RegisteredComponents::Entry> RegisteredComponents::entry(QStringView firstName,
                                                                       QStringView secondName) const {
    for (const QStringView name : {firstName, secondName}) {
        const auto found = componentsByName.constFind(normalizedName(name));
        // Several entries under the first name count as no answer, and the second name is tried.
        // Returning one of them would pick codes at random among homonyms.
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
        // Two entries of one type settle the question here although entry() would refuse them. A
        // name with mixed types falls through to the second one.
        if (const std::optional<PluginType> type = sharedType(*found))
            return *type;
    }
    return PluginType::unknown;
}

QString RegisteredComponents::normalizedName(QStringView name) {
    return alphanumericKey(name);
}

} // namespace orvane
