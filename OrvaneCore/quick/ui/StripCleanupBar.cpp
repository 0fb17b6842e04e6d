/*
 * Builds the row of clean-up buttons and drives the two-step guard on the one that empties
 * everything. The other buttons call run() directly, while that one goes through clickAll(), which
 * arms confirmingAll_ with a delayed reset and calls run() once armed. Running a clean-up, hiding
 * the bar or letting the delay pass disarms it again. The insertion centre's busy state blocks
 * both paths, and its statusChanged signal keeps the dimming in step.
 */
#include "OrvaneCore/quick/ui/StripCleanupBar.h"

#include "OrvaneCore/cards/ui/CapsuleButton.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/quick/QuickSearchContent.h"
#include "platform/MainQueue.h"
#include "platform/ui/SymbolIcons.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace orvane {

StripCleanupBar::StripCleanupBar(std::function<void()> dismiss, const QList<StripCleanup>& cleanups,
                                 Collaborators collaborators, QWidget* parent)
    : QWidget(parent), dismiss_(std::move(dismiss)),
      insertions_(collaborators.insertions ? *collaborators.insertions : InsertionCenter::shared()),
      queue_(collaborators.queue ? *collaborators.queue : platform::MainQueue::shared()) {
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    const QString shortName = collaborators.dawShortName.isEmpty() ? driver->shortName() : collaborators.dawShortName;
    const QString displayName =
        collaborators.dawDisplayName.isEmpty() ? driver->displayName() : collaborators.dawDisplayName;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* caption = new QLabel(QStringLiteral("Tranche ") + shortName, this);
    caption->setObjectName(QStringLiteral("caption"));
    QFont font = caption->font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    caption->setFont(font);
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, Palette::secondaryText());
    caption->setPalette(palette);
    auto* bin = new QLabel(this);
    bin->setPixmap(
        platform::SymbolIcons::pixmap(QStringLiteral("xmark.bin"), 12, Palette::secondaryText(), devicePixelRatioF()));
    layout->addWidget(caption);
    layout->addWidget(bin);
    layout->addStretch(1);
    for (const StripCleanup cleanup : QuickSearchContent::cleanupButtons(cleanups)) {
        auto* button = new CapsuleButton(this);
        buttons_.insert(cleanup, button);
        layout->addWidget(button);
        // The label, pressed label and tooltip of this button depend on the armed state, so
        // setConfirmingAll(false) fills them in after the loop.
        if (cleanup == StripCleanup::all) {
            button->setAction([this] { clickAll(); });
            continue;
        }
        button->setLabel(
            QuickSearchContent::cleanupButtonLabel(cleanup.shortTitle(), cleanup.symbolName(), Qt::white, false));
        button->setPressedLabel(
            QuickSearchContent::cleanupButtonLabel(cleanup.shortTitle(), cleanup.symbolName(), Qt::white, false, true));
        button->setToolTip(QuickSearchContent::cleanupHelp(cleanup, displayName));
        button->setAction([this, cleanup] { run(cleanup); });
    }
    setConfirmingAll(false);
    // The effect has to be in place before refreshEnabled() runs, because that method casts
    // graphicsEffect() and uses the result directly.
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
    connect(&insertions_, &InsertionCenter::statusChanged, this, &StripCleanupBar::refreshEnabled);
    refreshEnabled();
}

// Cancels a pending reset, so that the queue does not keep work for a bar that is gone.
StripCleanupBar::~StripCleanupBar() {
    if (resetTask_)
        resetTask_->cancel();
}

// A click while the centre is busy changes nothing, not even the armed state. Otherwise the bar
// disarms before the panel goes, and an empty dismiss_ is skipped.
void StripCleanupBar::run(StripCleanup cleanup) {
    if (insertions_.isBusy())
        return;
    disarm();
    if (dismiss_)
        dismiss_();
    insertions_.cleanStrip(cleanup);
}

void StripCleanupBar::clickAll() {
    if (insertions_.isBusy())
        return;
    if (confirmingAll_) {
        run(StripCleanup::all);
        return;
    }
    setConfirmingAll(true);
    // With the bar disarmed, a handle still held here belongs to a countdown that has already
    // fired: the callback leaves resetTask_ set, while disarm() clears it.
    if (resetTask_)
        resetTask_->cancel();
    // The QPointer turns null with the bar, so a late callback does nothing. A second click after
    // 2 s runs the clean-up; one after 3.5 s finds the bar disarmed and arms it again.
    resetTask_ =
        queue_.postDelayed(std::chrono::milliseconds(resetMilliseconds), [self = QPointer<StripCleanupBar>(this)] {
            if (self)
                self->setConfirmingAll(false);
        });
}

void StripCleanupBar::disarm() {
    if (resetTask_)
        resetTask_->cancel();
    resetTask_.reset();
    setConfirmingAll(false);
}

// Keeps the flag and the look of the button together, so both change only through here. When the
// driver offers no such clean-up, the lookup gives null and just the flag is set.
void StripCleanupBar::setConfirmingAll(bool confirming) {
    confirmingAll_ = confirming;
    CapsuleButton* all = buttons_.value(StripCleanup::all);
    if (!all)
        return;
    const QString title = QuickSearchContent::confirmAllTitle(confirming);
    const QString symbol = confirming ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("xmark.bin");
    all->setLabel(QuickSearchContent::cleanupButtonLabel(title, symbol, Qt::red, confirming));
    all->setPressedLabel(QuickSearchContent::cleanupButtonLabel(title, symbol, Qt::red, confirming, true));
    all->setToolTip(QuickSearchContent::confirmAllHelp(confirming));
}

void StripCleanupBar::refreshEnabled() {
    const bool enabled = !insertions_.isBusy();
    setEnabled(enabled);
    static_cast<QGraphicsOpacityEffect*>(graphicsEffect())->setOpacity(enabled ? 1 : 0.4);
}

// A bar hidden while armed must not come back one click away from emptying the strip.
void StripCleanupBar::hideEvent(QHideEvent* event) {
    disarm();
    QWidget::hideEvent(event);
}

} // namespace orvane
