/*
 * Builds the JSON requests for the script, without sending them. Most builders start from
 * command(), which sets "cmd", then add their own keys to that new object, so no state passes from
 * one request to the next. Optional arguments decide whether a key exists at all, while the token
 * is not added here. The key names and the command words form the protocol with the script, so
 * both sides have to change together.
 */
#include "AbletonOrvane/bridge/BridgeRequest.h"

#include <QJsonArray>

namespace orvane::live {

namespace {

// The name is read as Latin-1, which suits the plain ASCII command words passed here.
QJsonObject command(const char* name) {
    return QJsonObject{{QStringLiteral("cmd"), QString::fromLatin1(name)}};
}

} // namespace

QJsonObject BridgeRequest::ping() {
    return command("ping");
}

// An empty string held in `uri` is still sent as "uri": ""; the key is left out for nullopt alone,
// never written as null.
QJsonObject BridgeRequest::loadURI(const QString& name, const QString& category, const std::optional<QString>& uri) {
    QJsonObject request = command("load_uri");
    request.insert(QStringLiteral("name"), name);
    request.insert(QStringLiteral("category"), category);
    if (uri)
        request.insert(QStringLiteral("uri"), *uri);
    return request;
}

// The steps go out as a JSON array in list order, one string per step, so a separator inside a
// name needs no escaping.
QJsonObject BridgeRequest::loadPath(const QStringList& path) {
    QJsonObject request = command("load_path");
    request.insert(QStringLiteral("path"), QJsonArray::fromStringList(path));
    return request;
}

QJsonObject BridgeRequest::loadAU(const QString& manufacturer, const QString& name) {
    QJsonObject request = command("load_au");
    request.insert(QStringLiteral("manufacturer"), manufacturer);
    request.insert(QStringLiteral("name"), name);
    return request;
}

// The words are protocol values, independent of how the enumeration is numbered. A value added to
// StripCleanup needs its own case, or "what" goes out empty.
QJsonObject BridgeRequest::clearDevices(StripCleanup cleanup) {
    QString what;
    switch (cleanup) {
    case StripCleanup::audioFX:
        what = QStringLiteral("audioFX");
        break;
    case StripCleanup::instrument:
        what = QStringLiteral("instrument");
        break;
    case StripCleanup::all:
        what = QStringLiteral("all");
        break;
    }
    QJsonObject request = command("clear_devices");
    request.insert(QStringLiteral("what"), what);
    return request;
}

QJsonObject BridgeRequest::pluginList() {
    return command("plugin_list");
}

QJsonObject BridgeRequest::nativeList() {
    return command("native_list");
}

QJsonObject BridgeRequest::browserStats() {
    return command("browser_stats");
}

// A path that is present but empty still sends "path": [], which differs from sending no key.
QJsonObject BridgeRequest::capturePrepare(const QString& manufacturer, const QString& name,
                                          const std::optional<QStringList>& path) {
    QJsonObject request = command("capture_prepare");
    request.insert(QStringLiteral("manufacturer"), manufacturer);
    request.insert(QStringLiteral("name"), name);
    if (path)
        request.insert(QStringLiteral("path"), QJsonArray::fromStringList(*path));
    return request;
}

QJsonObject BridgeRequest::nativeCapturePrepare(const QString& name, const QString& category,
                                                const std::optional<QString>& uri, bool again) {
    QJsonObject request = command("native_capture_prepare");
    request.insert(QStringLiteral("name"), name);
    request.insert(QStringLiteral("category"), category);
    if (uri)
        request.insert(QStringLiteral("uri"), *uri);
    // Both flags are written even when false, unlike "uri", so the request states them outright.
    request.insert(QStringLiteral("load"), again);
    request.insert(QStringLiteral("reuse_track"), again);
    return request;
}

QJsonObject BridgeRequest::captureCleanup() {
    return command("capture_cleanup");
}

QJsonObject BridgeRequest::removeCaptureTracks() {
    return command("remove_capture_tracks");
}

} // namespace orvane::live
