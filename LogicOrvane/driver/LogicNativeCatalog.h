#pragma once
// Logic Pro's own plug-ins as the core's native catalogue: the constant catalogue turned into
// plug-in records of the Logic copy in use, with journal lines on what its bundle lacks; and the
// built-in plug-ins the Logic capture found unusable, remembered per Logic version. Holds no
// state of its own; the library scan may call it from its task.

#include "OrvaneCore/model/NativePluginCatalog.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace orvane::logic {

class LogicNativeCatalog : public NativePluginCatalog {
public:
    // Component key -> the Logic version under which that plug-in was found unusable.
    static QString unavailableKeysSetting() { return QStringLiteral("unavailableNativeComponentKeys"); }

    explicit LogicNativeCatalog(const platform::Workspace& workspace = platform::Workspace::shared(),
                                platform::UserDefaults& defaults = platform::UserDefaults::standard());

    QString manufacturer() const override { return QStringLiteral("Logic Pro"); }
    QString examples() const override { return QStringLiteral("Channel EQ, Compressor, ChromaVerb, Alchemy, ES2…"); }
    QString symbolName() const override { return QStringLiteral("applelogo"); }
    QString keyPrefix() const override { return QStringLiteral("logic-"); }
    // The 107 records whenever a Logic copy is found, even a damaged one (warnings say what it
    // lacks); none, and one warning, without Logic.
    Loaded loadPlugins() override;
    QList<NativeOptionalCategory> optionalCategories() const override { return {}; }

    // The keys marked under the current Logic version; marks of other versions are erased.
    QSet<QString> unavailableNativeKeys() const;
    // Marks the key under the current Logic version.
    void markNativeUnavailable(const QString& componentKey) const;
    // The marks as stored; an entry whose version is not a text is left out, the others kept.
    QHash<QString, QString> storedUnavailableNativeKeys() const;

private:
    // The preferred copy's version, "?" without one.
    QString currentVersion() const;
    void store(const QHash<QString, QString>& marks) const;

    const platform::Workspace& workspace_;
    platform::UserDefaults& defaults_;
};

} // namespace orvane::logic
