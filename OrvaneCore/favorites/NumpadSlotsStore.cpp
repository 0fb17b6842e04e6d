/*
 * Keeps a map from digit to plug-in in step with its JSON form in the user defaults, and a set of
 * hot keys in step with an on/off setting. Loading decodes the JSON strictly and marks a value it
 * cannot use, so that the next save first puts it aside. Each edit builds an updated copy of the
 * map, passes it to setSlots(), which notifies on a difference, and then saves. The hot keys are
 * independent of the slots: refreshGlobalHotKeys() must be called for them to exist, and a press
 * only passes its digit to the trigger.
 */
#include "OrvaneCore/favorites/NumpadSlotsStore.h"

#include "OrvaneCore/model/AudioPlugin.h"
#include "family/French.h"
#include "platform/MacKeyCodes.h"
#include "platform/MainThread.h"
#include "platform/SharedInstance.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QThread>

namespace orvane {

namespace {

const QString componentKeyMember = QStringLiteral("componentKey");
const QString nameMember = QStringLiteral("name");

// The member names of the top-level object in document order, which QJsonObject does not keep.
// `text` is an object QJsonDocument has read.
QStringList memberNamesInOrder(const QByteArray& text) {
    QStringList names;
    int depth = 0;
    bool expectingName = true;
    // Walks the bytes once, counting nesting. In {"5":{"name":"A"},"05":{"name":"B"}} the inner
    // names lie at depth 1 and are passed over, and only a comma at depth 0 announces another
    // name, so the result is "5", "05".
    for (qsizetype i = text.indexOf('{') + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const qsizetype start = i;
            // Strings are skipped whole at every depth, so braces and commas inside them do not
            // count; a backslash also skips the character after it, so \" does not end the string.
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\')
                    ++i;
            }
            if (depth == 0 && expectingName) {
                // The string's escapes are JSON's own.
                const QByteArray token = text.mid(start, i - start + 1);
                names.append(QJsonDocument::fromJson('[' + token + ']').array().first().toString());
                expectingName = false;
            }
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0)
                break;
            --depth;
        } else if (c == ',' && depth == 0) {
            expectingName = true;
        }
    }
    return names;
}

// An optional sign, then at least one ASCII digit and nothing else, within 64 bits.
std::optional<qint64> memberDigit(const QString& name) {
    const qsizetype first = name.startsWith(u'+') || name.startsWith(u'-') ? 1 : 0;
    if (name.size() == first)
        return std::nullopt;
    // Checked by hand because toLongLong() would also accept surrounding white space. "+5" and
    // "05" both give 5; "", "-" and "5a" give none, and so does 9223372036854775808, one past the
    // 64-bit maximum.
    for (qsizetype i = first; i < name.size(); ++i)
        if (name[i] < u'0' || name[i] > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 digit = name.toLongLong(&ok, 10);
    return ok ? std::optional(digit) : std::nullopt;
}

std::optional<NumpadSlot> decodeSlot(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    // A missing member reads as undefined, which is not a string, so it fails here like a wrong
    // type.
    if (!value.isObject() || !object.value(componentKeyMember).isString() || !object.value(nameMember).isString())
        return std::nullopt;
    return NumpadSlot{object.value(componentKeyMember).toString(), object.value(nameMember).toString()};
}

// The whole object or nothing; of two names for one digit ("5", "05") the later member wins.
std::optional<QMap<qint64, NumpadSlot>> decodeSlots(const QByteArray& data) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    QHash<QString, NumpadSlot> decoded;
    // Each member must decode, even one whose name is no number. Such a member is then left out of
    // the result, so the next save drops it.
    for (auto member = object.constBegin(); member != object.constEnd(); ++member) {
        std::optional<NumpadSlot> slot = decodeSlot(member.value());
        if (!slot)
            return std::nullopt;
        decoded.insert(member.key(), std::move(*slot));
    }
    QMap<qint64, NumpadSlot> decodedSlots;
    // Document order decides which duplicate wins. With "5" before "05" in the text, "05" is
    // inserted last and stays; QJsonObject's sorted order would put "05" first and let "5" win.
    for (const QString& name : memberNamesInOrder(data)) {
        if (const std::optional<qint64> digit = memberDigit(name))
            decodedSlots.insert(*digit, decoded.value(name));
    }
    return decodedSlots;
}

} // namespace

const QList<int>& NumpadSlotsStore::digits() {
    static const QList<int> order = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    return order;
}

const QMap<int, quint16>& NumpadSlotsStore::keyCodes() {
    static const QMap<int, quint16> codes = [] {
        QMap<int, quint16> map;
        for (int digit : digits())
            map.insert(digit, *platform::MacKeyCodes::keypadDigit(digit));
        return map;
    }();
    return codes;
}

std::optional<int> NumpadSlotsStore::digitForKeyCode(quint16 keyCode) {
    for (auto code = keyCodes().cbegin(); code != keyCodes().cend(); ++code)
        if (code.value() == keyCode)
            return code.key();
    return std::nullopt;
}

NumpadSlotsStore::NumpadSlotsStore(platform::UserDefaults& defaults, HotKeyManager& hotKeys,
                                   UnreadableStoredValue::Journal journal, QObject* parent)
    : QObject(parent), defaults_(defaults), hotKeys_(hotKeys),
      unreadableSlots_(defaults, slotsDefaultsKey,
                       QString::fromUtf8("Touches du pavé numérique illisibles : l'ancienne valeur est gardée sous %1.")
                           .arg(French::quoted(UnreadableStoredValue::asideKey(slotsDefaultsKey))),
                       std::move(journal)),
      globalHotKeysEnabled_(defaults.boolValue(globalHotKeysDefaultsKey, false)) {
    // An absent key is the normal first start and must not be marked unreadable; a value of
    // another type than Data, or one that does not decode, is.
    if (!defaults.contains(slotsDefaultsKey))
        return;
    std::optional<QMap<qint64, Slot>> stored;
    if (defaults.typeOf(slotsDefaultsKey) == platform::UserDefaults::Type::Data)
        stored = decodeSlots(defaults.data(slotsDefaultsKey));
    if (stored)
        slots_ = std::move(*stored);
    else
        unreadableSlots_.markUnreadable();
}

NumpadSlotsStore& NumpadSlotsStore::shared() {
    return platform::SharedInstance<NumpadSlotsStore>::get();
}

std::unique_ptr<NumpadSlotsStore> NumpadSlotsStore::makeShared() {
    return std::make_unique<NumpadSlotsStore>(platform::UserDefaults::standard(), HotKeyManager::shared(),
                                              UnreadableStoredValue::sharedJournal());
}

std::optional<NumpadSlotsStore::Slot> NumpadSlotsStore::slot(qint64 digit) const {
    const auto found = slots_.constFind(digit);
    return found == slots_.cend() ? std::nullopt : std::optional(*found);
}

std::optional<qint64> NumpadSlotsStore::digit(const AudioPlugin& plugin) const {
    const QString key = plugin.componentKey();
    // The map runs in ascending order, so if stored data holds one key under several numbers, the
    // lowest is returned.
    for (auto slot = slots_.cbegin(); slot != slots_.cend(); ++slot)
        if (slot->componentKey == key)
            return slot.key();
    return std::nullopt;
}

void NumpadSlotsStore::assign(const QString& componentKey, const QString& name, qint64 digit) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (digit < 0 || digit > 9)
        return;
    QMap<qint64, Slot> updated = slots_;
    // Keeps a plug-in on one digit at most: with X on 3, assigning X to 7 erases 3 and then fills
    // 7. erase() already returns the next entry, so the loop must not advance again after it.
    for (auto slot = updated.begin(); slot != updated.end();)
        slot = slot.key() != digit && slot->componentKey == componentKey ? updated.erase(slot) : std::next(slot);
    updated.insert(digit, Slot{componentKey, name});
    // Both changes go out as one update, so listeners never see the plug-in on no digit in
    // between.
    setSlots(updated);
    save();
}

void NumpadSlotsStore::assign(const AudioPlugin& plugin, qint64 digit) {
    assign(plugin.componentKey(), plugin.name, digit);
}

void NumpadSlotsStore::clear(qint64 digit) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (!slots_.contains(digit))
        return;
    QMap<qint64, Slot> updated = slots_;
    updated.remove(digit);
    setSlots(updated);
    save();
}

void NumpadSlotsStore::clear(const AudioPlugin& plugin) {
    if (const std::optional<qint64> found = digit(plugin))
        clear(*found);
}

void NumpadSlotsStore::save() {
    QJsonObject object;
    for (auto slot = slots_.cbegin(); slot != slots_.cend(); ++slot)
        object.insert(QString::number(slot.key()),
                      QJsonObject{{componentKeyMember, slot->componentKey}, {nameMember, slot->name}});
    // Must come before set(), which overwrites the old value under the same key.
    unreadableSlots_.keepBeforeSave();
    defaults_.set(slotsDefaultsKey, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void NumpadSlotsStore::setGlobalHotKeysEnabled(bool enabled) {
    Q_ASSERT(platform::MainThread::isCurrent());
    const bool changed = globalHotKeysEnabled_ != enabled;
    // The new value is stored before the refresh, which reads it, and the signal comes last, so
    // listeners find the hot keys already updated.
    globalHotKeysEnabled_ = enabled;
    defaults_.set(globalHotKeysDefaultsKey, enabled);
    refreshGlobalHotKeys();
    if (changed)
        emit globalHotKeysEnabledChanged();
}

void NumpadSlotsStore::refreshGlobalHotKeys() {
    Q_ASSERT(platform::MainThread::isCurrent());
    // Old ids go first, so repeated refreshes never leave two registrations for one digit.
    for (quint32 id : std::as_const(hotKeyIDs_))
        hotKeys_.unregister(id);
    hotKeyIDs_.clear();
    QList<int> unavailable;
    if (globalHotKeysEnabled_) {
        for (int digit : digits()) {
            // The action lives in the hot-key registry, a separate object, hence the guarded
            // pointer. The trigger is looked up at the press, so setTrigger() takes effect without
            // another refresh.
            const std::optional<quint32> id = hotKeys_.registerHotKey(
                keyCodes().value(digit), platform::HotKeys::controlKey, [self = QPointer(this), digit] {
                    if (self && self->trigger_)
                        self->trigger_(digit);
                });
            if (id)
                hotKeyIDs_.append(*id);
            else
                unavailable.append(digit);
        }
    }
    // When the hot keys are off the new list is empty, which clears earlier refusals. If 5 and 0
    // are refused, the list is 5, 0 and the other eight digits have ids.
    if (unavailable != unavailableGlobalDigits_) {
        unavailableGlobalDigits_ = unavailable;
        emit unavailableGlobalDigitsChanged();
    }
}

// Changes memory only; the callers save afterwards, even when nothing differed.
void NumpadSlotsStore::setSlots(const QMap<qint64, Slot>& updated) {
    if (updated == slots_)
        return;
    slots_ = updated;
    emit slotsChanged();
}

} // namespace orvane
