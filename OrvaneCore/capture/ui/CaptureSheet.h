#pragma once
// The dialog of the batch capture of plug-in pictures, window-modal on the library window: the
// heading and counts of its request, the permission banner, the options of the out-of-process
// capture bound to the capture service, the section of the capture through the DAW, and while a
// run goes on (started here or elsewhere) its progress, counters and results. Redrawn once
// per turn of the event loop after any change of what it reads.

#include "OrvaneCore/capture/CaptureSheetContent.h"
#include "OrvaneCore/capture/CaptureSheetRequest.h"
#include "OrvaneCore/capture/ScreenCapturePermission.h"

#include <QDialog>
#include <QList>
#include <QUuid>
#include <memory>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QFormLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QVBoxLayout;

namespace orvane {

class DAWVisualCapture;
class PluginLibrary;
class ThumbnailStore;
class VisualCaptureService;

class CaptureSheet : public QDialog {
    Q_OBJECT

public:
    // A null member or an unset value stands for the shared one.
    struct Collaborators {
        ThumbnailStore* thumbnails = nullptr;
        VisualCaptureService* service = nullptr;
        std::optional<ScreenCapturePermission> permission{};
    };

    // On the shared picture store, capture service and permission.
    CaptureSheet(PluginLibrary& library, CaptureSheetRequest request, QWidget* parent = nullptr);
    CaptureSheet(PluginLibrary& library, CaptureSheetRequest request, Collaborators collaborators,
                 QWidget* parent = nullptr);
    ~CaptureSheet() override;

    const CaptureSheetRequest& request() const { return request_; }
    const CaptureSheetContent& content() const { return content_; }

protected:
    // Escape: stops a running batch, else closes.
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void buildOptions(QVBoxLayout* middle);
    void buildDAWSection(QVBoxLayout* middle);
    void buildProgress(QVBoxLayout* middle);
    // The values and the widgets at the next turn of the event loop, or the widgets alone.
    void scheduleRecompute();
    void scheduleRefresh();
    void refresh();
    void showResults();
    void start();
    // Cancels the service's running task; the run reports its end into the service.
    void stopRun();
    void startDAWCapture();
    void requestScreenPermission();

    PluginLibrary& library_;
    CaptureSheetRequest request_;
    ThumbnailStore& thumbnails_;
    VisualCaptureService& service_;
    ScreenCapturePermission permission_;
    std::shared_ptr<DAWVisualCapture> dawCapture_;
    CaptureSheetContent content_;
    bool screenPermission_ = true;
    bool refreshPending_ = false;
    bool contentStale_ = true;
    QList<QUuid> shownResults_;

    QLabel* title_ = nullptr;
    QWidget* hiddenNote_ = nullptr;
    QLabel* hiddenNoteText_ = nullptr;
    QWidget* permissionBanner_ = nullptr;
    QWidget* options_ = nullptr;
    QFormLayout* form_ = nullptr;
    QRadioButton* favoritesOnly_ = nullptr;
    QRadioButton* missing_ = nullptr;
    QCheckBox* includeExisting_ = nullptr;
    QCheckBox* skipFailures_ = nullptr;
    QSlider* settleDelay_ = nullptr;
    QLabel* settleDelayValue_ = nullptr;
    QLabel* failedMarks_ = nullptr;
    QPushButton* resetFailed_ = nullptr;
    QLabel* dawMarks_ = nullptr;
    QPushButton* retryOutside_ = nullptr;
    QLabel* eligibleCaption_ = nullptr;
    QWidget* dawSection_ = nullptr;
    QSlider* dawSettleDelay_ = nullptr;
    QLabel* dawSettleDelayValue_ = nullptr;
    QWidget* unavailableRow_ = nullptr;
    QLabel* unavailable_ = nullptr;
    QLabel* dawCaption_ = nullptr;
    QPushButton* dawStart_ = nullptr;
    QWidget* progress_ = nullptr;
    QLabel* progressLabel_ = nullptr;
    QLabel* currentName_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QLabel* succeeded_ = nullptr;
    QLabel* failed_ = nullptr;
    QLabel* failedIcon_ = nullptr;
    QScrollArea* results_ = nullptr;
    QVBoxLayout* resultRows_ = nullptr;
    QLabel* lastMessage_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* start_ = nullptr;
};

} // namespace orvane
