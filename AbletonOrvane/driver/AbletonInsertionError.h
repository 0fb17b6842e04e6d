#pragma once
// The Live edition's failure: what its session throws, what its driver hands to the core as a
// DAWInsertionError, and what the list refreshes and the Live capture turn into texts. Built from
// a failed bridge exchange, from a load reply whose "ok" is not true, or from any error.

#include "AbletonOrvane/bridge/BridgeReply.h"
#include "OrvaneCore/model/DAWInsertionError.h"
#include "OrvaneCore/model/DAWSession.h"
#include "OrvaneCore/model/PluginFormat.h"
#include "platform/Workspace.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>

namespace orvane::live {

class AbletonInsertionError : public DAWInsertionError {
public:
    enum class Case {
        scriptNotResponding, // detail
        scriptTimeout,       // seconds
        pluginNotInBrowser,  // name, manufacturer, manufacturerFound, names (the maker's plug-ins)
        noAudioUnitsFolder,  // names (the top-level folders)
        noDeviceAdded,       // name, track, trackType
        pathNotInBrowser,    // name, formatWord, path, names (the names available)
        nativeNotInBrowser,  // name, uri
        midiProcessor,       // name
        scriptError,         // text
        cleanupFailed,       // track, removed, text
        unexpected,          // text
        liveNotRunning,
    };

    // The payload; each case fills the fields its comment names.
    struct Details {
        QString text;
        double seconds = 0;
        QString name;
        QString manufacturer;
        bool manufacturerFound = false;
        QStringList names;
        QString track;
        std::optional<QString> trackType;
        QString formatWord;
        QStringList path;
        std::optional<QString> uri;
        qint64 removed = 0;

        bool operator==(const Details&) const = default;
    };

    explicit AbletonInsertionError(Case kind);
    AbletonInsertionError(Case kind, Details details);

    static AbletonInsertionError scriptNotResponding(const QString& detail);
    static AbletonInsertionError scriptTimeout(double seconds);
    static AbletonInsertionError pluginNotInBrowser(const QString& name, const QString& manufacturer,
                                                    bool manufacturerFound, const QStringList& plugins);
    static AbletonInsertionError noAudioUnitsFolder(const QStringList& folders);
    static AbletonInsertionError noDeviceAdded(const QString& name, const QString& track,
                                               const std::optional<QString>& trackType);
    static AbletonInsertionError pathNotInBrowser(const QString& name, const QString& formatWord,
                                                  const QStringList& path, const QStringList& available);
    static AbletonInsertionError nativeNotInBrowser(const QString& name, const std::optional<QString>& uri);
    static AbletonInsertionError midiProcessor(const QString& name);
    static AbletonInsertionError scriptError(const QString& text);
    static AbletonInsertionError cleanupFailed(const QString& track, qint64 removed, const QString& text);
    static AbletonInsertionError unexpected(const QString& text);
    static AbletonInsertionError liveNotRunning();

    // The failure of a bridge call: Live closed (whatever the failure), late, silent or
    // unreadable script, or any other error as unexpected.
    static AbletonInsertionError fromBridgeError(std::exception_ptr error,
                                                 const platform::Workspace& workspace = platform::Workspace::shared());
    // A load reply whose "ok" is not true, classed by the code and by the kind of plug-in asked
    // for. The script's traceback goes to `log` at error, only for an unrecognised code.
    static AbletonInsertionError fromFailedReply(const BridgeReply& reply, const QString& pluginName,
                                                 const QString& manufacturer, PluginFormat format, bool isNative,
                                                 const DAWSession::Log& log);
    // Any error a session call threw: an AbletonInsertionError stays as it is, anything else is
    // unexpected with its description.
    static AbletonInsertionError from(std::exception_ptr error);

    Case kind() const { return kind_; }
    const Details& details() const { return details_; }

    QString message() const override;
    bool isPluginSpecific() const override;
    QStringList menuItems() const override;
    std::optional<QString> monoTrackPluginName() const override { return std::nullopt; }
    bool suggestsInterfaceAnalysis() const override { return false; }
    bool isCancelledByUser() const override { return false; }
    const char* what() const noexcept override { return what_.constData(); }

    bool operator==(const AbletonInsertionError& other) const {
        return kind_ == other.kind_ && details_ == other.details_;
    }

private:
    Case kind_;
    Details details_;
    QByteArray what_;
};

} // namespace orvane::live
