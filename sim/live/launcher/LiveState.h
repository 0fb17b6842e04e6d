#pragma once
// What Live's window draws, as the runner sends it: one JSON line per change on the launcher's
// pipe. Read from our own child, still with care: a line that does not have this shape is refused
// whole, and the window keeps the last good one.

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::sim::live {

struct LiveState {
    struct Device {
        qint64 id = 0;
        QString name;
        int type = 0;
        QString className;
        bool collapsed = false;
        // A device hosting a plug-in, which Live shows in a window of its own.
        bool isPlugin() const;
        bool operator==(const Device&) const = default;
    };
    struct Track {
        QString name;
        bool midi = false;
        QList<Device> devices;
        bool operator==(const Track&) const = default;
    };

    // How the window behaves, from the description's "behaviour" (its keys after each field):
    // what its accessibility tree leaves out or how slowly it answers, whether and when plug-in
    // windows open, where the main window goes once a device loads.
    struct Behaviour {
        bool deviceTitles = true;              // ax_device_titles: the device groups' titles
        bool deviceIdentifiers = true;         // ax_device_identifiers: "TrackView.Device[n]"
        bool zoneIdentifier = true;            // ax_track_view_identifier: "TrackView"
        bool windows = true;                   // ax_windows; false: none in the tree, as when Live is refused
        int responseMilliseconds = 0;          // ax_response_ms, for every request of the tree
        bool autoOpenPluginWindows = true;     // auto_open_plugin_windows, Live's setting
        int pluginWindowDelayMilliseconds = 0; // plugin_window_delay_ms
        std::optional<QRect> windowOnLoad;     // window_on_load: {x, y, width, height}
        bool operator==(const Behaviour&) const = default;
    };

    QString setName; // empty: an untitled Set
    std::optional<QRect> window;
    Behaviour behaviour;
    QList<Track> tracks;
    int selected = -1; // none
    QStringList views;

    bool isVisible(const QString& view) const { return views.contains(view); }
    const Track* selectedTrack() const;
    // "<Set> - Ableton Live 12 Suite", "Sans titre" for an untitled Set.
    QString windowTitle() const;

    // The state of one line, or none with the reason in `error`.
    static std::optional<LiveState> parse(const QByteArray& line, QString* error);

    bool operator==(const LiveState&) const = default;
};

} // namespace orvane::sim::live
