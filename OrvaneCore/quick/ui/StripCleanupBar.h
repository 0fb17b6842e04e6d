#pragma once
// The quick panel's bar that empties the channel strip of the DAW's selected track: a button per
// clean-up the driver offers (effects, instrument, everything), everything only after a second
// click within 3 s. Each action hides the panel first, then asks the insertion centre; the bar is
// dimmed and inert while the centre runs.

#include "OrvaneCore/model/StripCleanup.h"
#include "platform/DelayedWork.h"

#include <QList>
#include <QMap>
#include <QWidget>
#include <functional>
#include <optional>

namespace orvane {

class CapsuleButton;
class InsertionCenter;

namespace platform {
class MainQueue;
}

class StripCleanupBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int resetMilliseconds = 3000;

    // A null member stands for the shared one; empty names are the driver's.
    struct Collaborators {
        InsertionCenter* insertions = nullptr;
        platform::MainQueue* queue = nullptr;
        QString dawShortName{};
        QString dawDisplayName{};
    };

    StripCleanupBar(std::function<void()> dismiss, const QList<StripCleanup>& cleanups, Collaborators collaborators,
                    QWidget* parent = nullptr);
    ~StripCleanupBar() override;

    bool isConfirmingAll() const { return confirmingAll_; }
    // None for a clean-up the bar does not offer.
    CapsuleButton* button(StripCleanup cleanup) const { return buttons_.value(cleanup); }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void run(StripCleanup cleanup);
    void clickAll();
    void setConfirmingAll(bool confirming);
    void disarm();
    void refreshEnabled();

    std::function<void()> dismiss_;
    InsertionCenter& insertions_;
    platform::MainQueue& queue_;
    QMap<StripCleanup::Value, CapsuleButton*> buttons_;
    bool confirmingAll_ = false;
    std::optional<platform::DelayedWork> resetTask_;
};

} // namespace orvane
