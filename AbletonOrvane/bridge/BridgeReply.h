#pragma once
// OrvaneBridge's reply read key by key: a key that is absent, null or of another type counts as
// absent and the reader's default applies. With the common envelope ("ok", "error", "error_code",
// "script_version", "traceback"), the two tests of a script too old for a command, and the texts
// that name the minimum script versions. Every sender reads its reply through it.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace orvane::live {

class BridgeReply {
public:
    BridgeReply() = default;
    BridgeReply(QJsonObject object) : object_(std::move(object)) {}

    const QJsonObject& object() const { return object_; }

    std::optional<bool> boolean(const QString& key) const;
    std::optional<QString> string(const QString& key) const;
    QString string(const QString& key, const QString& fallback) const { return string(key).value_or(fallback); }
    // A number without fraction, within the 64-bit range: 3.0 is one, 3.5 is not.
    std::optional<qint64> integer(const QString& key) const;
    std::optional<double> number(const QString& key) const;
    std::optional<BridgeReply> object(const QString& key) const;
    // An array of which every element is a string; one element of another type makes it absent.
    std::optional<QStringList> strings(const QString& key) const;
    // An array of which every element is an object; one element of another type makes it absent.
    std::optional<std::vector<BridgeReply>> objects(const QString& key) const;

    // "ok" is the boolean true; anything else is a failure.
    bool isSuccess() const;
    // "error", else "erreur inconnue".
    QString errorText() const;
    std::optional<QString> errorCode() const { return string(QStringLiteral("error_code")); }
    // "script_version", else "?".
    QString scriptVersion() const;

    // The old-script answer as the capture commands test it: "ok" false, "error_code"
    // "bad_request" and "error" "commande inconnue".
    bool isUnknownCommandAnswer() const;
    // The looser test of the other senders: "error" is "commande inconnue", whatever else holds.
    bool saysUnknownCommand() const;

    // The script versions each group of commands needs.
    static QString captureVersion() { return QStringLiteral("0.3.0"); }
    static QString pluginListVersion() { return QStringLiteral("0.4.0"); }
    static QString captureTracksVersion() { return QStringLiteral("0.4.1"); }
    static QString nativeVersion() { return QStringLiteral("0.6.0"); }

    // The refusals worded with the installed script's version ("?" when it gave none).
    static QString pluginListTooOld(const QString& version);
    static QString nativeListTooOld(const QString& version);
    static QString nativeDevicesTooOld(const QString& version);
    static QString captureTracksTooOld();

private:
    QJsonObject object_;
};

} // namespace orvane::live
