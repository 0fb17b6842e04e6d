#pragma once
// The simulation, runner.py, as the launcher's child: started with the launcher's own arguments
// and `--state-fd` naming the write end of a pipe whose lines come back as `stateLine`. SIGTERM
// and SIGINT sent to the launcher are passed on to it; its end is `finished` with the status the
// launcher exits with (its exit code, or 128 + the signal that killed it).

#include "sim/live/launcher/StateLineReader.h"

#include <QObject>
#include <QProcess>
#include <QStringList>

class QSocketNotifier;

namespace orvane::sim::live {

class RunnerProcess : public QObject {
    Q_OBJECT

public:
    explicit RunnerProcess(QObject* parent = nullptr);
    ~RunnerProcess() override;

    // Passes SIGTERM and SIGINT on to the child from now on; once per process, before start().
    static void forwardTerminationSignals();

    // False, with the reason on stderr, when the runner could not be started.
    bool start(const QString& runner, const QStringList& arguments);

signals:
    void stateLine(const QByteArray& line);
    void finished(int status);

private:
    void readState();

    QProcess process_;
    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    StateLineReader reader_;
};

} // namespace orvane::sim::live
