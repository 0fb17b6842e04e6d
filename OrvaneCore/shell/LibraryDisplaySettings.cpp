/*
 * Keeps no copy of the library window's settings: getters read the user defaults on each call, and
 * setters write straight to them. Each setter first compares the new value with what its getter
 * gives, then writes, and emits its signal only on a difference. A slot that calls the getter
 * therefore already sees the new value.
 */
#include "OrvaneCore/shell/LibraryDisplaySettings.h"

#include "platform/MainThread.h"
#include "platform/SharedInstance.h"

#include <QVariant>
#include <cmath>

namespace orvane {

LibraryDisplaySettings::LibraryDisplaySettings(platform::UserDefaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults) {}

LibraryDisplaySettings& LibraryDisplaySettings::shared() {
    return platform::SharedInstance<LibraryDisplaySettings>::get();
}

std::unique_ptr<LibraryDisplaySettings> LibraryDisplaySettings::makeShared() {
    return std::make_unique<LibraryDisplaySettings>();
}

LibraryLayout LibraryDisplaySettings::layoutMode() const {
    return LibraryLayout::stored(defaults_);
}

void LibraryDisplaySettings::setLayoutMode(LibraryLayout mode) {
    Q_ASSERT(platform::MainThread::isCurrent());
    // Compared before the write, since afterwards the getter would give the new value and no
    // change would show.
    const bool changed = mode != layoutMode();
    defaults_.set(layoutModeKey, mode.rawValue());
    if (changed)
        emit layoutModeChanged();
}

double LibraryDisplaySettings::cardWidth() const {
    const QVariant stored = defaults_.object(cardWidthKey);
    bool isNumber = false;
    const double width = stored.toDouble(&isNumber);
    const bool numeric = stored.typeId() == QMetaType::Double || stored.typeId() == QMetaType::LongLong;
    // NaN has to be caught here, because std::clamp would hand it back unchanged.
    if (!numeric || !isNumber || !std::isfinite(width))
        return defaultCardWidth;
    return std::clamp(width, minimumCardWidth, maximumCardWidth);
}

void LibraryDisplaySettings::setCardWidth(double width) {
    Q_ASSERT(platform::MainThread::isCurrent());
    const double clamped =
        std::isfinite(width) ? std::clamp(width, minimumCardWidth, maximumCardWidth) : defaultCardWidth;
    // Compared with the width as read: with 500 stored, cardWidth() gives 420, so setting 420
    // replaces the 500 but emits nothing.
    const bool changed = clamped != cardWidth();
    defaults_.set(cardWidthKey, clamped);
    if (changed)
        emit cardWidthChanged();
}

bool LibraryDisplaySettings::showNumpadBar() const {
    return defaults_.boolValue(showNumpadBarKey, true);
}

void LibraryDisplaySettings::setShowNumpadBar(bool shown) {
    Q_ASSERT(platform::MainThread::isCurrent());
    const bool changed = shown != showNumpadBar();
    defaults_.set(showNumpadBarKey, shown);
    if (changed)
        emit showNumpadBarChanged();
}

bool LibraryDisplaySettings::touchMode() const {
    return TouchMode::isOn(defaults_);
}

void LibraryDisplaySettings::setTouchMode(bool on) {
    Q_ASSERT(platform::MainThread::isCurrent());
    const bool changed = on != touchMode();
    defaults_.set(touchModeKey, on);
    if (changed)
        emit touchModeChanged();
}

} // namespace orvane
