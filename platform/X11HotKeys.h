#pragma once
// Hot keys on X11: each combination is a passive key grab on the root window, taken on Qt's own
// xcb connection so that presses reach a native event filter on the main thread. Without an X11
// connection (offscreen, Wayland without XWayland) every claim is refused. A change of keyboard
// layout grabs each combination again on the keycode its key has now.

#include "platform/HotKeys.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QPointer>
#include <optional>

struct xcb_connection_t;

namespace orvane::platform {

class X11HotKeys : public HotKeys, private QAbstractNativeEventFilter {
public:
    X11HotKeys();
    ~X11HotKeys() override;
    X11HotKeys(const X11HotKeys&) = delete;
    X11HotKeys& operator=(const X11HotKeys&) = delete;

    // Whether the program runs on an X11 connection.
    bool isAvailable() const { return connection_ != nullptr; }

    bool installHandler(Handler handler) override;
    // Grabs the key with and without NumLock and CapsLock, all four or none; another client's
    // grab of any of them gives eventHotKeyExistsErr, and so does a combination already claimed.
    Claim claim(quint32 keyCode, quint32 modifiers, quint32 id) override;
    void release(Reference reference) override;
    QString refusalText(qint32 status) const override;

private:
    struct Grab {
        quint32 keysym = 0;
        quint8 keycode = 0;
        quint16 modifiers = 0;
        quint32 id = 0;
        QList<quint16> grabbedStates;
    };
    struct KeyRelease {
        quint8 keycode = 0;
        quint32 time = 0;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void ungrab(quint8 keycode, const QList<quint16>& states);
    // Grabs every lock variant of `grab` into its grabbedStates; the refusal, holding none.
    std::optional<qint32> grabAll(Grab& grab);
    // After a mapping change: each grab that moved to another keycode, or lost its key, moves too.
    void grabAgain();

    xcb_connection_t* connection_ = nullptr;
    // The application whose connection `connection_` is; null once it is gone.
    QPointer<QCoreApplication> application_;
    quint32 root_ = 0;
    quint16 numLockMask_ = 0;
    // The first event number of XKB on Qt's connection, when the server has it.
    std::optional<quint8> xkbFirstEvent_;
    Handler handler_;
    bool filterInstalled_ = false;
    QMap<Reference, Grab> grabs_;
    Reference nextReference_ = 1;
    // The key of the last press delivered, until it is released: what XKB repeats is no new press.
    std::optional<quint8> heldKeycode_;
    std::optional<KeyRelease> lastRelease_;
};

} // namespace orvane::platform
