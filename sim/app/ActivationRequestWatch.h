#pragma once
// Activation without a window manager (Xvfb has none): another program asks for one of our
// windows by sending the root the _NET_ACTIVE_WINDOW client message (EWMH), which only a manager
// would act on. This watch reads those messages on an X connection of its own ($DISPLAY) and
// says which window was named; the simulated application raises its windows itself.

#include <QObject>

struct xcb_connection_t;
class QSocketNotifier;

namespace orvane::sim {

class ActivationRequestWatch : public QObject {
    Q_OBJECT

public:
    // Watches the display of $DISPLAY; without one (or on a display that refuses us) it never
    // says anything.
    explicit ActivationRequestWatch(QObject* parent = nullptr);
    ~ActivationRequestWatch() override;
    ActivationRequestWatch(const ActivationRequestWatch&) = delete;
    ActivationRequestWatch& operator=(const ActivationRequestWatch&) = delete;

    bool isWatching() const { return connection_ != nullptr; }

signals:
    // A request named `window` (an X window id, of any program: the receiver checks it is its own).
    void requested(quint32 window);

private:
    void readEvents();

    xcb_connection_t* connection_ = nullptr;
    quint32 requestAtom_ = 0;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace orvane::sim
