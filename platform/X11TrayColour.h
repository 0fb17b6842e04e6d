#pragma once
// The colour the desktop's panel asks its tray icons to be drawn in: the foreground of the X11
// system tray (_NET_SYSTEM_TRAY_COLORS on the tray's manager window), read on Qt's own xcb
// connection and followed as the panel changes it or another panel takes the tray over. The Hub
// draws its tray icon in it.

#include <QAbstractNativeEventFilter>
#include <QColor>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <optional>

struct xcb_connection_t;

namespace orvane::platform {

class X11TrayColour : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit X11TrayColour(QObject* parent = nullptr);
    ~X11TrayColour() override;
    X11TrayColour(const X11TrayColour&) = delete;
    X11TrayColour& operator=(const X11TrayColour&) = delete;

    // None outside X11, without a tray, or from a tray that names no colours.
    std::optional<QColor> foreground() const;

signals:
    // The tray's colours changed, or another tray took over.
    void changed();

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    quint32 manager() const;
    // Property changes of the tray's manager window reach Qt's connection.
    void watchManager();

    xcb_connection_t* connection_ = nullptr;
    // The application whose connection `connection_` is; null once it is gone.
    QPointer<QCoreApplication> application_;
    quint32 root_ = 0;
    quint32 selection_ = 0;
    quint32 colours_ = 0;
    quint32 managerMessage_ = 0;
    quint32 watched_ = 0;
};

} // namespace orvane::platform
