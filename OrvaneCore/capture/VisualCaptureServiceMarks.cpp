/*
 * Keeps three sets of plug-in component keys in step between memory, the user defaults and
 * listeners: batch failures, plug-ins to capture through the DAW, and plug-ins whose capture was
 * cut short by a crash. A change edits the set, emits its signal, then writes the whole set back.
 * The capture run clears marks when a capture succeeds and adds them when one fails, while
 * recoverInterruptedCapture turns a leftover in-flight key into marks.
 */
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/NativePluginCatalog.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/UserDefaults.h"
#include "platform/text/StandardStringOrder.h"

namespace orvane {

QSet<QString> VisualCaptureService::readKeys(const QString& key) const {
    const QStringList keys = defaults_.stringArray(key);
    return QSet<QString>(keys.begin(), keys.end());
}

// QSet has no defined iteration order, so the keys are sorted first and equal sets are stored as
// equal arrays.
void VisualCaptureService::writeKeys(const QString& key, const QSet<QString>& keys) {
    defaults_.set(key, platform::StandardStringOrder::sorted(QStringList(keys.begin(), keys.end())));
}

void VisualCaptureService::saveFailedKeys() {
    writeKeys(failedKeysKey, failedKeys_);
}

void VisualCaptureService::saveMarks() {
    writeKeys(dawFallbackKeysKey, dawFallbackKeys_);
    writeKeys(crashedKeysKey, crashedKeys_);
}

const QSet<QString>& VisualCaptureService::nativeKeys() {
    if (!nativeKeys_) {
        // The set is engaged before the driver is asked, so a driver without a catalogue leaves an
        // empty set that later calls reuse instead of asking again.
        nativeKeys_.emplace();
        if (const auto catalog = Orvane::driver()->nativeCatalog())
            for (const AudioPlugin& plugin : catalog->loadPlugins().plugins)
                nativeKeys_->insert(plugin.componentKey());
    }
    return *nativeKeys_;
}

void VisualCaptureService::recoverInterruptedCapture() {
    if (defaults_.typeOf(inFlightKey) != platform::UserDefaults::Type::String)
        return;
    const QString key = defaults_.string(inFlightKey);
    // Removed as soon as it is read, so one interrupted capture is marked and reported once and
    // not again at the next call.
    defaults_.remove(inFlightKey);
    crashedKeys_.insert(key);
    emit crashedKeysChanged();
    dawFallbackKeys_.insert(key);
    emit dawFallbackKeysChanged();
    saveMarks();
    const auto driver = Orvane::driver();
    journal().log(LogLevel::error,
                  QStringLiteral("L'app a planté pendant la capture hors %1 du plugin « %2 » : il est marqué « à "
                                 "capturer via %3 » et ne sera plus instancié par la capture groupée (« Capturer "
                                 "via %3 » dans la feuille de capture ou le menu Visuel).")
                      .arg(driver->shortName(), key, driver->displayName()));
    journal().showToast(ToastStyle::warning,
                        QStringLiteral("Plantage pendant la capture de « %1 » : plugin marqué « à capturer via %2 ».")
                            .arg(key, driver->displayName()));
}

void VisualCaptureService::clearMarks(const AudioPlugin& plugin) {
    const QString key = plugin.componentKey();
    if (failedKeys_.remove(key)) {
        emit failedKeysChanged();
        saveFailedKeys();
    }
    const bool wasFallback = dawFallbackKeys_.remove(key);
    if (wasFallback)
        emit dawFallbackKeysChanged();
    const bool wasCrashed = crashedKeys_.remove(key);
    if (wasCrashed)
        emit crashedKeysChanged();
    // saveMarks writes both sets, so it waits for both removals and is skipped when neither set
    // held the key.
    if (wasFallback || wasCrashed)
        saveMarks();
}

void VisualCaptureService::markForDAWCapture(const AudioPlugin& plugin) {
    if (plugin.isNativeDAWPlugin)
        return;
    const QString key = plugin.componentKey();
    if (dawFallbackKeys_.contains(key))
        return;
    dawFallbackKeys_.insert(key);
    emit dawFallbackKeysChanged();
    saveMarks();
}

// A stored key decides first; without one, the format does. An unmarked AU gives false, while a
// plug-in of another format with no visualKeyOverride gives true, and still does after
// clearDAWMarks has emptied the stored set.
bool VisualCaptureService::isMarkedForDAWCapture(const AudioPlugin& plugin) const {
    if (plugin.isNativeDAWPlugin)
        return false;
    if (dawFallbackKeys_.contains(plugin.componentKey()))
        return true;
    if (plugin.format == PluginFormat::au)
        return false;
    // A VST whose picture comes from another key is pictured through that key.
    return !plugin.visualKeyOverride.has_value();
}

void VisualCaptureService::clearDAWMarks() {
    dawFallbackKeys_.clear();
    emit dawFallbackKeysChanged();
    crashedKeys_.clear();
    emit crashedKeysChanged();
    saveMarks();
    const auto driver = Orvane::driver();
    journal().log(LogLevel::info, QStringLiteral("Marquage « à capturer via %1 » retiré : les plugins tiers seront de "
                                                 "nouveau instanciés hors %2.")
                                      .arg(driver->displayName(), driver->shortName()));
}

void VisualCaptureService::clearFailedMarks() {
    failedKeys_.clear();
    emit failedKeysChanged();
    saveFailedKeys();
}

} // namespace orvane
