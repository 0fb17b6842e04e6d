#pragma once
// SIGTERM (and SIGINT, Ctrl+C in a terminal) as an orderly quit request: the handler only writes
// a byte to a pipe of its own, and `requested()` is emitted from the event loop of the thread that
// made the object. One per process, made by each program before its loop runs.

#include <QObject>

class QSocketNotifier;

namespace orvane::platform {

class TerminationSignal : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;
    TerminationSignal(const TerminationSignal&) = delete;
    TerminationSignal& operator=(const TerminationSignal&) = delete;

signals:
    void requested();

private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace orvane::platform
