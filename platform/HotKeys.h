#pragma once
// Global key combinations that reach the program while another application is in front: the
// stand-in for the Carbon hot-key calls HotKeyManager is written against. Key codes and modifier
// masks are macOS virtual key codes and Carbon modifier bits; statuses keep the Carbon values.

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

namespace orvane::platform {

// What a press hands to the handler: the id given at the claim, or the status of reading it.
struct HotKeyEvent {
    qint32 readStatus = 0;
    quint32 id = 0;
};

class HotKeys {
public:
    static constexpr qint32 noErr = 0;
    static constexpr qint32 eventNotHandledErr = -9874;
    // Another client holds the combination.
    static constexpr qint32 eventHotKeyExistsErr = -9878;
    // Any other refusal: no display, a key this keyboard lacks, another error of the system.
    static constexpr qint32 eventHotKeyInvalidErr = -9879;

    static constexpr quint32 cmdKey = 256;
    static constexpr quint32 shiftKey = 512;
    static constexpr quint32 optionKey = 2048;
    static constexpr quint32 controlKey = 4096;

    using Reference = quint64;
    // Called on the main thread for each press; null stands for a call without an event.
    using Handler = std::function<qint32(const HotKeyEvent* event)>;

    struct Claim {
        qint32 status = noErr;
        std::optional<Reference> reference;
    };

    virtual ~HotKeys() = default;

    // What a refused claim's status means, in words for the log.
    virtual QString refusalText(qint32 status) const;

    // Installs the one press handler; false when none could be installed.
    virtual bool installHandler(Handler handler) = 0;
    // Claims the combination for this program; presses then reach the handler with `id`.
    virtual Claim claim(quint32 keyCode, quint32 modifiers, quint32 id) = 0;
    virtual void release(Reference reference) = 0;

    // The X11 backend.
    static HotKeys& shared();
    static std::unique_ptr<HotKeys> makeShared();
};

} // namespace orvane::platform
