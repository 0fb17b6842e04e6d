#pragma once
// The program's one registry of global hot keys: claims a key combination through the platform's
// HotKeys, keeps the action of each one and runs it on the main thread when the keys are pressed.
// Used by the start-up (Option+Space) and the number-pad slots (Control + keypad digit).

#include "platform/HotKeys.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class HotKeyManager : public QObject {
    Q_OBJECT

public:
    using Action = std::function<void()>;

    explicit HotKeyManager(platform::HotKeys& hotKeys, QObject* parent = nullptr);

    static HotKeyManager& shared();
    static std::unique_ptr<HotKeyManager> makeShared();

    // The new id, or none when the system refused the combination (one warning line with its
    // status). Ids count from 1, refused attempts included, and are never reused.
    std::optional<quint32> registerHotKey(quint32 keyCode, quint32 modifiers, Action action);
    // An id that is not registered changes nothing.
    void unregister(quint32 id);
    // Runs the action registered under the id, if any.
    void handlePressed(quint32 id);
    // The press handler given to the platform: eventNotHandledErr without an event, the read
    // status of an event whose id cannot be read, else noErr once the action has run.
    qint32 hotKeyPressed(const platform::HotKeyEvent* event);

private:
    platform::HotKeys& hotKeys_;
    QHash<quint32, Action> handlers_;
    QHash<quint32, platform::HotKeys::Reference> hotKeyRefs_;
    bool eventHandlerInstalled_ = false;
    quint32 nextID_ = 1;
};

} // namespace orvane
