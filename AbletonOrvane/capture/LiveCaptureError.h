#pragma once
// Why a capture inside Ableton Live failed, with the French sentence that the journal, the
// results list and the toasts show. Thrown by the window photograph, the bridge's capture
// commands and the capture steps built on them.

#include "AbletonOrvane/driver/AbletonInsertionError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>

namespace orvane::live {

class LiveCaptureError : public std::exception {
public:
    enum class Case {
        openWindowMismatch,     // name (the plug-in), names (searched), windows (titles)
        pluginWindowDidNotOpen, // name (the device), track, waited
        windowNotCapturable,    // text (the window's summary)
        bridge,                 // bridgeError
        scriptTooOld,           // text (the installed script's version)
        nativeScriptTooOld,     // text (the installed script's version)
        deviceFrameNotFound,    // name (the device), text (detail)
        liveWindowTooNarrow,    // name (the device), text (detail)
        noOpenPluginWindow,
        liveMainWindowNotFound,
    };

    static LiveCaptureError openWindowMismatch(const QString& plugin, const QStringList& names,
                                               const QStringList& windows);
    static LiveCaptureError pluginWindowDidNotOpen(const QString& device, const QString& track, double waited);
    static LiveCaptureError windowNotCapturable(const QString& summary);
    static LiveCaptureError bridge(const AbletonInsertionError& error);
    static LiveCaptureError scriptTooOld(const QString& version);
    static LiveCaptureError nativeScriptTooOld(const QString& version);
    static LiveCaptureError deviceFrameNotFound(const QString& device, const QString& detail);
    static LiveCaptureError liveWindowTooNarrow(const QString& device, const QString& detail);
    static LiveCaptureError noOpenPluginWindow();
    static LiveCaptureError liveMainWindowNotFound();

    Case kind() const { return kind_; }
    const QString& name() const { return name_; }
    const QString& track() const { return track_; }
    const QString& text() const { return text_; }
    const QStringList& names() const { return names_; }
    const QStringList& windows() const { return windows_; }
    double waited() const { return waited_; }
    const std::optional<AbletonInsertionError>& bridgeError() const { return bridgeError_; }

    QString description() const;
    const char* what() const noexcept override { return what_.constData(); }

    bool operator==(const LiveCaptureError& other) const {
        return kind_ == other.kind_ && name_ == other.name_ && track_ == other.track_ && text_ == other.text_ &&
               names_ == other.names_ && windows_ == other.windows_ && waited_ == other.waited_ &&
               bridgeError_ == other.bridgeError_;
    }

private:
    explicit LiveCaptureError(Case kind);
    LiveCaptureError& finished();

    Case kind_;
    QString name_;
    QString track_;
    QString text_;
    QStringList names_;
    QStringList windows_;
    double waited_ = 0;
    std::optional<AbletonInsertionError> bridgeError_;
    QByteArray what_;
};

} // namespace orvane::live
