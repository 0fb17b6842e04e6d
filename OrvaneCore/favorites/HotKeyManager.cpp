/*
 * Joins the platform's hot-key events to stored actions by a numeric id. Registration installs one
 * press handler on demand, claims the combination under a fresh id and, on success, stores the
 * platform's reference and the action under that id. A press comes back through hotKeyPressed(),
 * which hands the id to handlePressed(). Registering, unregistering and running an action assert
 * the main thread, as the two tables have no lock.
 */
#include "OrvaneCore/favorites/HotKeyManager.h"

#include "platform/MainThread.h"
#include "platform/SharedInstance.h"

#include <QDebug>
#include <QPointer>
#include <QThread>

namespace orvane {

HotKeyManager::HotKeyManager(platform::HotKeys& hotKeys, QObject* parent) : QObject(parent), hotKeys_(hotKeys) {}

HotKeyManager& HotKeyManager::shared() {
    return platform::SharedInstance<HotKeyManager>::get();
}

std::unique_ptr<HotKeyManager> HotKeyManager::makeShared() {
    return std::make_unique<HotKeyManager>(platform::HotKeys::shared());
}

std::optional<quint32> HotKeyManager::registerHotKey(quint32 keyCode, quint32 modifiers, Action action) {
    Q_ASSERT(platform::MainThread::isCurrent());
    // The flag takes the platform's answer, so a failed installation is tried again at the next
    // registration.
    if (!eventHandlerInstalled_) {
        // The handler may outlive this registry inside the platform, hence the guard.
        eventHandlerInstalled_ =
            hotKeys_.installHandler([self = QPointer<HotKeyManager>(this)](const platform::HotKeyEvent* event) {
                return self ? self->hotKeyPressed(event) : platform::HotKeys::eventNotHandledErr;
            });
    }
    // A refused attempt uses up its id too.
    const quint32 id = nextID_++;
    const platform::HotKeys::Claim claim = hotKeys_.claim(keyCode, modifiers, id);
    // A success status without a reference counts as a refusal, since unregister() would have
    // nothing to release.
    if (claim.status == platform::HotKeys::noErr && claim.reference) {
        hotKeyRefs_.insert(id, *claim.reference);
        handlers_.insert(id, std::move(action));
        return id;
    }
    // What the refusal means on this system comes first; the status keeps the Carbon value.
    qWarning().noquote() << QString::fromUtf8("HotKeyManager: échec de l'enregistrement : %1 (status %2).")
                                .arg(hotKeys_.refusalText(claim.status), QString::number(claim.status));
    return std::nullopt;
}

void HotKeyManager::unregister(quint32 id) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (const auto reference = hotKeyRefs_.constFind(id); reference != hotKeyRefs_.cend()) {
        // The release comes before the erase, because the reference is read from the entry being
        // erased.
        hotKeys_.release(*reference);
        hotKeyRefs_.erase(reference);
    }
    handlers_.remove(id);
}

void HotKeyManager::handlePressed(quint32 id) {
    Q_ASSERT(platform::MainThread::isCurrent());
    // A copy: the action may unregister itself.
    const Action action = handlers_.value(id);
    if (action)
        action();
}

qint32 HotKeyManager::hotKeyPressed(const platform::HotKeyEvent* event) {
    if (!event)
        return platform::HotKeys::eventNotHandledErr;
    if (event->readStatus != platform::HotKeys::noErr)
        return event->readStatus;
    // An id without an action still yields noErr.
    handlePressed(event->id);
    return platform::HotKeys::noErr;
}

} // namespace orvane
