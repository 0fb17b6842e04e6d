/*
 * Keeps one mutex-guarded record, read as copies and changed through the setters. Names given to
 * setValue gather in a set until reset, and both noteForeign and isTestTrackName decide by that
 * set. The mutex is not recursive, so these two share the lockless helper borne.
 */
#include "LogicOrvane/capture/CaptureTestTrack.h"

#include "LogicOrvane/driver/LogicNames.h"

namespace orvane::logic {

CaptureTestTrack& CaptureTestTrack::shared() {
    static CaptureTestTrack instance;
    return instance;
}

void CaptureTestTrack::reset() {
    std::lock_guard guard(lock_);
    value_.reset();
    foreign_.reset();
    seen_.clear();
    layout_.reset();
    start_.reset();
}

void CaptureTestTrack::setValue(const std::optional<QString>& name) {
    std::lock_guard guard(lock_);
    value_ = name;
    // Clearing the value leaves the set alone, so earlier names are still recognised until reset.
    if (name)
        seen_.insert(*name);
}

std::optional<QString> CaptureTestTrack::value() const {
    std::lock_guard guard(lock_);
    return value_;
}

QSet<QString> CaptureTestTrack::seen() const {
    std::lock_guard guard(lock_);
    return seen_;
}

std::optional<QString> CaptureTestTrack::foreign() const {
    std::lock_guard guard(lock_);
    return foreign_;
}

void CaptureTestTrack::setForeign(const std::optional<QString>& name) {
    std::lock_guard guard(lock_);
    foreign_ = name;
}

void CaptureTestTrack::noteForeign(const QString& name) {
    std::lock_guard guard(lock_);
    if (!borne(name))
        foreign_ = name;
}

std::optional<CaptureTestTrack::Layout> CaptureTestTrack::layout() const {
    std::lock_guard guard(lock_);
    return layout_;
}

void CaptureTestTrack::setLayout(const std::optional<Layout>& layout) {
    std::lock_guard guard(lock_);
    layout_ = layout;
    // The count in the given layout is overwritten, so storing a layout again renews both
    // reselections.
    if (layout_)
        layout_->reselectionsLeft = 2;
}

void CaptureTestTrack::setTestIndex(qsizetype index) {
    std::lock_guard guard(lock_);
    if (layout_)
        layout_->testIndex = index;
}

std::optional<CaptureTestTrack::Start> CaptureTestTrack::start() const {
    std::lock_guard guard(lock_);
    return start_;
}

void CaptureTestTrack::setStart(const std::optional<Start>& start) {
    std::lock_guard guard(lock_);
    start_ = start;
}

std::optional<int> CaptureTestTrack::takeReselection() {
    std::lock_guard guard(lock_);
    if (!layout_ || layout_->reselectionsLeft <= 0)
        return std::nullopt;
    // The decrement comes after the read: with 2 left this gives 3 - 2 = 1, then with 1 left 3 - 1
    // = 2, and then the check above returns nothing.
    return 3 - layout_->reselectionsLeft--;
}

bool CaptureTestTrack::isTestTrackName(const QString& name) const {
    std::lock_guard guard(lock_);
    return borne(name);
}

// The caller must hold lock_. Names are compared by sameTrackName, so a plain set lookup would not
// replace the loop.
bool CaptureTestTrack::borne(const QString& name) const {
    for (const QString& seen : seen_) {
        if (sameTrackName(seen, name))
            return true;
    }
    return false;
}

} // namespace orvane::logic
