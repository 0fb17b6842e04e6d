#pragma once
// The app-wide capture service on the main thread. For now only whether a capture runs, which
// the merge of pictures checks before it starts.

#include <QObject>
#include <memory>

namespace orvane {

class VisualCaptureService : public QObject {
    Q_OBJECT

public:
    explicit VisualCaptureService(QObject* parent = nullptr);

    bool isRunning() const { return isRunning_; }

    static VisualCaptureService& shared();
    static std::unique_ptr<VisualCaptureService> makeShared();

signals:
    void isRunningChanged();

private:
    bool isRunning_ = false;
};

} // namespace orvane
