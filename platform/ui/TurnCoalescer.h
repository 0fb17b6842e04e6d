#pragma once
// Runs a view's refresh once on the next turn of the event loop however many changes asked for
// it during this one: a capture batch or a drag changes the stores many times per turn.

#include <QObject>
#include <functional>

namespace orvane::platform {

class TurnCoalescer : public QObject {
    Q_OBJECT

public:
    TurnCoalescer(std::function<void()> run, QObject* parent);

    // Asks for one run on the next turn; nothing more while one is pending.
    void request();
    bool isPending() const { return pending_; }

private:
    std::function<void()> run_;
    bool pending_ = false;
};

} // namespace orvane::platform
