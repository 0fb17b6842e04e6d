#pragma once
// A snapshot of the Audio Unit components registered with the system, indexed by normalised
// name, taken once at the start of every scan. The scanner looks up in it the bundles whose
// Info.plist does not describe their components.

#include "OrvaneCore/model/ComponentCodes.h"
#include "OrvaneCore/model/PluginType.h"
#include "platform/ComponentRegistry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace orvane {

struct RegisteredComponents {
    struct Entry {
        QString fullName; // by convention "Manufacturer: Plug-in"
        PluginType type;  // never unknown: such components are left out
        ComponentCodes codes;

        bool operator==(const Entry&) const = default;
    };

    // Normalised name -> the entries registered under it, in the registry's order. An entry
    // stands under its full name and under the part after the first colon.
    QHash<QString, QList<Entry>> componentsByName;

    // Enumerates the program's registry (ComponentRegistry::shared()).
    RegisteredComponents();
    explicit RegisteredComponents(const platform::ComponentRegistry& registry);

    // The single entry under the first name, else the single entry under the second; none when
    // neither name holds exactly one.
    std::optional<Entry> entry(QStringView firstName, QStringView secondName) const;
    // The one type shared by every entry under the first name, else under the second; unknown
    // when neither name holds entries of exactly one type.
    PluginType type(QStringView firstName, QStringView secondName) const;

    // Case and diacritics folded, then only letters (with their marks) and numbers kept:
    // "Équipe: Plug-In 2" gives "equipeplugin2".
    static QString normalizedName(QStringView name);

    bool operator==(const RegisteredComponents&) const = default;
};

} // namespace orvane
