#pragma once
// The program's capture service, on the main thread. For now it holds whether a capture runs
// (the merge of pictures checks it before it starts), the checks made before a batch starts (the
// screen-recording permission, a program started from the Desktop or Downloads folder) and the
// rule that decides whether a failed capture is tried again at the end of a batch.

#include "OrvaneCore/capture/ScreenCapturePermission.h"
#include "platform/AppPaths.h"
#include "platform/MainBundle.h"
#include "platform/Prompter.h"

#include <QObject>
#include <QString>
#include <exception>
#include <memory>
#include <optional>

namespace orvane {

class VisualCaptureService : public QObject {
    Q_OBJECT

public:
    explicit VisualCaptureService(platform::Prompter& prompter = platform::Prompter::shared(),
                                  ScreenCapturePermission permission = ScreenCapturePermission(),
                                  const platform::MainBundle& bundle = platform::MainBundle::shared(),
                                  const platform::AppPaths& paths = platform::AppPaths::shared(),
                                  QObject* parent = nullptr);

    static VisualCaptureService& shared();
    static std::unique_ptr<VisualCaptureService> makeShared();

    bool isRunning() const { return isRunning_; }

    // True when granted (checked silently, then asked for); otherwise explains where to grant it,
    // offers to open the settings, and gives false whichever button was chosen. Main thread.
    bool ensureScreenRecordingPermission();

    // "Bureau" or "Téléchargements" when the running program's bundle lies in the user's Desktop
    // or Downloads folder, links resolved; none otherwise.
    std::optional<QString> blockedLaunchFolderLabel() const;
    static std::optional<QString> blockedLaunchFolderLabel(const QString& bundlePath, const QString& desktopFolder,
                                                           const QString& downloadsFolder);

    // False for a stopped run, an invalid component and a refused permission: trying again cannot help.
    static bool isRetryableFailure(std::exception_ptr error);

signals:
    void isRunningChanged();

private:
    platform::Prompter& prompter_;
    ScreenCapturePermission permission_;
    const platform::MainBundle& bundle_;
    const platform::AppPaths& paths_;
    bool isRunning_ = false;
};

} // namespace orvane
