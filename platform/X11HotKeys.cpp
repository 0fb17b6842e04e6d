/*
 * Turns Carbon-style hot keys into passive key grabs on the X11 root window and passes their
 * presses to one handler. A claim goes from key code to keysym to a keycode of the present layout,
 * which is grabbed once for each state of the lock keys. The native event filter matches presses
 * against the claims, holds back autorepeat and reports the claim's id. Keyboard changes come
 * through the same filter and move the grabs, so installHandler must have run for either to work.
 */
#include "platform/X11HotKeys.h"

#include "platform/MacKeyCodes.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <xcb/xcb.h>
// The header names a field "explicit", a word of C++.
#define explicit explicitField
#include <xcb/xkb.h>
#undef explicit

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace orvane::platform {

namespace {

constexpr xcb_keysym_t spaceKeysym = 0x0020;
constexpr xcb_keysym_t keypad0Keysym = 0xffb0;
constexpr xcb_keysym_t numLockKeysym = 0xff7f;
// A key event's state also carries the mouse buttons; this mask keeps them out of the comparison
// with a claim.
constexpr quint16 modifierBits = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 |
                                 XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5;

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> reply(T* pointer) {
    return Reply<T>(pointer, &std::free);
}

std::optional<xcb_keysym_t> keysymOf(quint32 keyCode) {
    if (keyCode == MacKeyCodes::space)
        return spaceKeysym;
    // The range test comes before the cast, which would otherwise cut 0x10001 down to 0x0001 and
    // look up another key. Keypad digits have consecutive keysyms: 7 gives 0xffb0 + 7 = 0xffb7.
    if (keyCode <= 0xffff)
        if (const std::optional<int> digit = MacKeyCodes::digitOfKeypad(quint16(keyCode)))
            return keypad0Keysym + xcb_keysym_t(*digit);
    return std::nullopt;
}

// Carbon's modifier bits as X11 modifier masks; none when the mask holds any other bit.
std::optional<quint16> x11Modifiers(quint32 modifiers) {
    const std::pair<quint32, quint16> table[] = {{HotKeys::shiftKey, XCB_MOD_MASK_SHIFT},
                                                 {HotKeys::optionKey, XCB_MOD_MASK_1},
                                                 {HotKeys::controlKey, XCB_MOD_MASK_CONTROL},
                                                 {HotKeys::cmdKey, XCB_MOD_MASK_4}};
    // Each translated bit is cleared from the input, so whatever is left at the end is unknown and
    // refuses the whole mask. An input of 0 is valid and gives an empty mask.
    quint16 mask = 0;
    for (const auto& [carbon, x11] : table) {
        if (modifiers & carbon) {
            mask |= x11;
            modifiers &= ~carbon;
        }
    }
    return modifiers ? std::nullopt : std::optional(mask);
}

using KeyboardMapping = Reply<xcb_get_keyboard_mapping_reply_t>;

KeyboardMapping keyboardMapping(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // Both ends count: keycodes 8 to 255 make 248 keys, which fits the request's 8-bit count.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    return reply(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, quint8(count)), nullptr));
}

// The first keycode whose mapping holds the keysym in any column.
std::optional<xcb_keycode_t> keycodeOf(xcb_connection_t* connection, const KeyboardMapping& mapping,
                                       xcb_keysym_t keysym) {
    // A width of 0 would make the division below fail.
    if (!mapping || mapping->keysyms_per_keycode == 0)
        return std::nullopt;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    // The table is flat, with keysyms_per_keycode entries for each key. With 7 columns and a
    // lowest keycode of 8, index 15 lies in row 15 / 7 = 2, so the keycode is 10.
    for (int i = 0; i < length; ++i)
        if (keysyms[i] == keysym)
            return xcb_keycode_t(xcb_get_setup(connection)->min_keycode + i / mapping->keysyms_per_keycode);
    return std::nullopt;
}

// The modifier bit NumLock sets, read from the modifier mapping; 0 when no modifier carries it.
quint16 numLockMask(xcb_connection_t* connection, const KeyboardMapping& keyboard) {
    const std::optional<xcb_keycode_t> numLock = keycodeOf(connection, keyboard, numLockKeysym);
    if (!numLock)
        return 0;
    const auto mapping =
        reply(xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (!mapping)
        return 0;
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    // The rows stand for Shift, Lock, Control and Mod1 to Mod5, in the order of the mask bits, so
    // a row's number is its bit: a hit in row 4 gives 1 << 4 = 16, which is Mod2.
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int i = 0; i < perModifier; ++i)
            if (keycodes[modifier * perModifier + i] == *numLock)
                return quint16(1u << modifier);
    return 0;
}

} // namespace

// Without an X11 connection or a screen the object stays inert: connection_ is null, and
// installHandler and claim refuse on that alone. Grabs are made on the first screen's root.
X11HotKeys::X11HotKeys() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    connection_ = x11->connection();
    application_ = application;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    if (!screens.rem) {
        connection_ = nullptr;
        application_ = nullptr;
        return;
    }
    root_ = screens.data->root;
    // Qt's connection uses XKB, whose map notifications then come in place of the core ones.
    if (const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection_, &xcb_xkb_id); xkb && xkb->present)
        xkbFirstEvent_ = xkb->first_event;
}

X11HotKeys::~X11HotKeys() {
    // The connection closed with the application object, and the server dropped the grabs with
    // it: the shared instance, destroyed as the process ends, must not write to it.
    if (!application_)
        return;
    if (filterInstalled_)
        application_->removeNativeEventFilter(this);
    for (const Grab& grab : std::as_const(grabs_))
        ungrab(grab.keycode, grab.grabbedStates);
}

bool X11HotKeys::installHandler(Handler handler) {
    if (!connection_)
        return false;
    // A later call replaces the handler and leaves the installed filter as it is.
    handler_ = std::move(handler);
    if (!filterInstalled_) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        filterInstalled_ = true;
    }
    return true;
}

HotKeys::Claim X11HotKeys::claim(quint32 keyCode, quint32 modifiers, quint32 id) {
    if (!connection_)
        return {eventHotKeyInvalidErr, std::nullopt};
    const std::optional<xcb_keysym_t> keysym = keysymOf(keyCode);
    const std::optional<quint16> mask = x11Modifiers(modifiers);
    // Keys other than Space and the keypad digits, or modifiers outside the four known ones, are
    // refused before the server is asked.
    if (!keysym || !mask)
        return {eventHotKeyInvalidErr, std::nullopt};
    // A keypad key is grabbed by its keycode, so it matches with NumLock off too.
    const KeyboardMapping keyboard = keyboardMapping(connection_);
    const std::optional<xcb_keycode_t> keycode = keycodeOf(connection_, keyboard, *keysym);
    if (!keycode)
        return {eventHotKeyInvalidErr, std::nullopt};
    // The server reports a conflict only with another client and lets this one grab the same
    // combination twice, so a duplicate within the program has to be caught here.
    for (const Grab& grab : std::as_const(grabs_))
        if (grab.keycode == *keycode && grab.modifiers == *mask)
            return {eventHotKeyExistsErr, std::nullopt};

    // Read before grabAll, which builds its states from it; nativeEventFilter later strips the
    // same bit from presses.
    numLockMask_ = numLockMask(connection_, keyboard);
    Grab grab{*keysym, *keycode, *mask, id, {}};
    if (const std::optional<qint32> refused = grabAll(grab))
        return {*refused, std::nullopt};
    // The claim is stored only once its grabs are held, so a refused one leaves nothing to
    // release.
    const Reference reference = nextReference_++;
    grabs_.insert(reference, grab);
    return {noErr, reference};
}

std::optional<qint32> X11HotKeys::grabAll(Grab& grab) {
    // A grab matches one exact modifier state, so the lock keys need variants of their own.
    // Control (4), with Lock (2) and NumLock on Mod2 (16), is grabbed as 4, 6, 20 and 22. Without
    // a NumLock modifier, or when the claim itself uses that bit, the first two are enough.
    QList<quint16> states = {grab.modifiers, quint16(grab.modifiers | XCB_MOD_MASK_LOCK)};
    if (numLockMask_ && !(grab.modifiers & numLockMask_))
        states << quint16(grab.modifiers | numLockMask_) << quint16(grab.modifiers | numLockMask_ | XCB_MOD_MASK_LOCK);
    for (quint16 state : states) {
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(connection_, 1, root_, state, grab.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // The check waits for the server and gives null on success. On an error, grabbedStates
        // lists just the states granted so far, which are the ones to undo; XCB_ACCESS means
        // another client holds the combination.
        if (const auto error = reply(xcb_request_check(connection_, cookie))) {
            // Held whole or not at all.
            ungrab(grab.keycode, grab.grabbedStates);
            grab.grabbedStates.clear();
            return error->error_code == XCB_ACCESS ? eventHotKeyExistsErr : eventHotKeyInvalidErr;
        }
        grab.grabbedStates << state;
    }
    return std::nullopt;
}

// Brings the claims in line with the keyboard after a change, looking each one up again by its
// keysym, the part that does not depend on the layout. References and ids stay the same, so
// callers notice nothing.
void X11HotKeys::grabAgain() {
    const KeyboardMapping keyboard = keyboardMapping(connection_);
    const quint16 numLock = numLockMask(connection_, keyboard);
    const bool numLockMoved = numLock != numLockMask_;
    numLockMask_ = numLock;
    // All that moved is let go before any is taken again, as one key may pass to another.
    QList<Grab*> moved;
    for (Grab& grab : grabs_) {
        const std::optional<xcb_keycode_t> keycode = keycodeOf(connection_, keyboard, grab.keysym);
        // A claim is left alone only if its key and NumLock stayed put and it is really grabbed.
        // One with no states, because its key was missing or the server refused it, is thus tried
        // again at every change.
        if (keycode == grab.keycode && !numLockMoved && !grab.grabbedStates.isEmpty())
            continue;
        ungrab(grab.keycode, grab.grabbedStates);
        grab.grabbedStates.clear();
        // A layout without the key leaves the combination silent until one brings it back.
        if (keycode) {
            grab.keycode = *keycode;
            // The pointers stay valid because grabs_ gains and loses no entry before the last loop
            // ends.
            moved << &grab;
        }
    }
    for (Grab* grab : std::as_const(moved))
        grabAll(*grab);
}

QString X11HotKeys::refusalText(qint32 status) const {
    // Tested before the status, since claim gives the same invalid status for a missing connection
    // as for an unsupported key.
    if (!connection_)
        return QStringLiteral("pas de connexion X11 (les raccourcis globaux demandent une session X11 ou XWayland)");
    if (status == eventHotKeyExistsErr)
        return QStringLiteral(
            "la combinaison est déjà prise (par une autre application, le gestionnaire de fenêtres ou ce programme)");
    return HotKeys::refusalText(status);
}

void X11HotKeys::release(Reference reference) {
    // An unknown or already released reference is ignored.
    const auto grab = grabs_.constFind(reference);
    if (grab == grabs_.cend())
        return;
    ungrab(grab->keycode, grab->grabbedStates);
    grabs_.erase(grab);
}

// The check returns an allocated error or null, and free accepts both; a failed ungrab is passed
// over.
void X11HotKeys::ungrab(quint8 keycode, const QList<quint16>& states) {
    for (quint16 state : states) {
        // Checked, so another client may grab the key as soon as this returns.
        free(xcb_request_check(connection_, xcb_ungrab_key_checked(connection_, keycode, root_, state)));
    }
}

bool X11HotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client rather than the server; without it both
    // kinds compare alike.
    const quint8 type = event->response_type & 0x7f;
    // The keyboard's layout changed: its keys may have other keycodes now.
    if (type == XCB_MAPPING_NOTIFY) {
        // A pointer mapping concerns mouse buttons only and moves no key. Returning false lets Qt
        // handle the change too.
        if (reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request != XCB_MAPPING_POINTER)
            grabAgain();
        return false;
    }
    // All XKB events share one event code and are told apart by xkbType, which has the same place
    // in each of them, so it can be read before the kind is known.
    if (xkbFirstEvent_ && type == *xkbFirstEvent_) {
        const quint8 xkbType = reinterpret_cast<const xcb_xkb_map_notify_event_t*>(event)->xkbType;
        if (xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY)
            grabAgain();
        return false;
    }
    if (type == XCB_KEY_RELEASE) {
        const auto* key = reinterpret_cast<const xcb_key_release_event_t*>(event);
        // Only the release of the key last taken as a hot key counts; its time is kept to
        // recognise a repeat that comes as a pair.
        if (heldKeycode_ == key->detail) {
            heldKeycode_.reset();
            lastRelease_ = KeyRelease{key->detail, key->time};
        }
        return false;
    }
    if (type != XCB_KEY_PRESS)
        return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // The lock keys may be on in a grabbed press, but claims are stored without them: Control with
    // Lock and NumLock on Mod2 arrives as 22 and is compared as 4.
    const quint16 state = key->state & modifierBits & ~(numLockMask_ | XCB_MOD_MASK_LOCK);
    const auto grab = std::find_if(grabs_.cbegin(), grabs_.cend(), [&](const Grab& candidate) {
        return candidate.keycode == key->detail && candidate.modifiers == state && !candidate.grabbedStates.isEmpty();
    });
    // A press that belongs to no claim goes on to Qt as usual.
    if (grab == grabs_.cend())
        return false;
    // XKB repeats a held key as presses alone, or, without detectable repeat, as a release and a
    // press of the same time.
    const bool repeat = heldKeycode_ == key->detail ||
                        (lastRelease_ && lastRelease_->keycode == key->detail && lastRelease_->time == key->time);
    heldKeycode_ = key->detail;
    // After a release at time 500, a press of that key at 500 is a repeat and one at 620 is new. A
    // repeat is still consumed, so Qt does not treat it as ordinary typing.
    if (repeat || !handler_)
        return true;
    // The event lives on the stack, so the handler may use the pointer only during the call.
    const HotKeyEvent pressed{noErr, grab->id};
    handler_(&pressed);
    return true;
}

} // namespace orvane::platform
