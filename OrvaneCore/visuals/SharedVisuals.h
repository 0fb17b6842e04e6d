#pragma once
// Where pictures live outside one edition: the Application Support folder shared by all
// editions, the merge's manifest, lock and conflicts folder, every edition's picture folder, and
// which keys name the DAW's own devices (whose pictures never leave the edition). Holds no
// state: each answer is read afresh from the disk and the current driver; nothing is created.

#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

class SharedVisuals {
public:
    SharedVisuals() = delete;

    struct EditionFolder {
        QString name;      // the edition's application name
        QString directory; // Application Support/(name)/Thumbnails/
        bool operator==(const EditionFolder&) const = default;
    };

    static QString folderName() { return QStringLiteral("OrvaneShared"); }
    // Folders end with "/". Paths without an Application Support folder throw
    // AppPaths::MissingFolder.
    static QString rootDirectory();
    static QString thumbnailsDirectory();
    static QString conflictsDirectory();
    static QString manifestURL();
    static QString lockURL();

    // "logic-", "live-", "luna-", "native-", then the current driver's catalogue prefix when new.
    static QStringList nativeKeyPrefixes();
    static bool isNativeKey(const QString& key);
    // With prefixes read once, for callers that test many keys.
    static bool isNativeKey(const QString& key, const QStringList& prefixes);

    // Every entry of Application Support whose name ends with "Orvane", in code-point order.
    static QList<EditionFolder> editionFolders();
    static QStringList otherAppNames();
    // "AbletonOrvane", "A et B", "A, B et C", or "les autres apps Orvane" when there is none.
    static QString otherAppsDescription();
};

} // namespace orvane
