/*
 * Holds at most one warning about the DAW for those who show it or must refuse an insertion
 * because of it. Producers publish through setCurrent or update, which signal only when the value
 * differs. warningForInsertion may first run the installed re-check, and its answer is whatever
 * warning stands afterwards.
 */
#include "OrvaneCore/insertion/DAWWarningCenter.h"

#include "OrvaneCore/model/HelpDocument.h"
#include "platform/MainThread.h"
#include "platform/SharedInstance.h"

namespace orvane {

DAWWarningCenter::DAWWarningCenter(platform::MainQueue& queue, platform::Prompter& prompter,
                                   std::function<void()> openInstallationGuide, QObject* parent)
    : QObject(parent), queue_(queue), prompter_(prompter), openInstallationGuide_(std::move(openInstallationGuide)) {}

void DAWWarningCenter::setCurrent(const std::optional<DAWWarning>& warning) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (current_ == warning)
        return;
    current_ = warning;
    emit currentChanged();
}

void DAWWarningCenter::update(const std::optional<DAWWarning>& warning) {
    setCurrent(warning);
}

std::optional<DAWWarning> DAWWarningCenter::warningForInsertion() {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (!current_)
        return std::nullopt;
    // Reached only while a warning stands, so the re-check can lift or replace a warning but is
    // not run to discover a first one.
    if (recheck_) {
        // The re-check may install another one while it runs.
        const auto recheck = recheck_;
        recheck();
    }
    return current_;
}

void DAWWarningCenter::showAlert() {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (!current_)
        return;
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Warning;
    request.title = current_->alertTitle;
    request.text = current_->alertText;
    request.buttons = {QStringLiteral("OK"), QStringLiteral("Ouvrir le guide d'installation")};
    // Buttons count from 0 in the order listed above, so 1 is the guide; an empty callback is
    // skipped, since calling it would throw.
    if (prompter_.alert(request).button == 1 && openInstallationGuide_)
        openInstallationGuide_();
}

DAWWarningCenter& DAWWarningCenter::shared() {
    return platform::SharedInstance<DAWWarningCenter>::get();
}

std::unique_ptr<DAWWarningCenter> DAWWarningCenter::makeShared() {
    return std::make_unique<DAWWarningCenter>(platform::MainQueue::shared(), platform::Prompter::shared(),
                                              [] { HelpDocument(HelpDocument::installGuide).open(); });
}

} // namespace orvane
