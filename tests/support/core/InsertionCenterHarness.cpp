/*
 * Routes toasts into a list instead of onto a screen, and gives a test the means to run the
 * centre's work to its end and read its journal.
 */
#include "tests/support/core/InsertionCenterHarness.h"

#include "platform/Worker.h"

namespace orvane::testing {

namespace {

// Notes the toast on screen each time the controller brings it to the front.
class RecordingPresenter : public ToastPresenter {
public:
    RecordingPresenter(const ToastModel& model, QList<InsertionCenterHarness::Toast>& toasts)
        : model_(model), toasts_(toasts) {}

    void moveTo(QPoint) override {}
    void orderFront() override { toasts_.append({model_.style(), model_.message()}); }
    void setAlpha(double) override {}
    void orderOut() override {}

private:
    const ToastModel& model_;
    QList<InsertionCenterHarness::Toast>& toasts_;
};

} // namespace

// The controller keeps a reference to the screens, so they are created first; `center` is declared
// after both because its initializer takes the finished controller's pointer.
InsertionCenterHarness::InsertionCenterHarness()
    : screens_(std::make_unique<NoScreens>()),
      toast_(std::make_unique<ToastController>(queue, clock, *screens_, [this](ToastModel& model, QSize) {
          return std::make_unique<RecordingPresenter>(model, toasts);
      })) {
    driver->answers.runningApplication = daw;
}

InsertionCenterHarness::~InsertionCenterHarness() {
    // The release must precede the wait: a session still held would block its worker, and
    // waitForAll() would not return.
    driver->sessions->release();
    platform::Worker::waitForAll();
}

bool InsertionCenterHarness::finish() {
    // Pending work is run by the condition itself, and only once the centre is idle; a nonzero
    // count means another pass, since that work may have started more.
    return queue.runUntil([this] { return !center.isBusy() && queue.runPending() == 0; });
}

QStringList InsertionCenterHarness::journal() const {
    QStringList messages;
    for (const InsertionLogEntry& entry : center.entries())
        messages << entry.message;
    return messages;
}

} // namespace orvane::testing
