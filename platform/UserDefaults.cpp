/*
 * Keeps settings in one mutex-guarded map and sorts values into a closed set of types. A write is
 * brought to its stored form by normalized(), checked by keeps(), then put into the map and handed
 * to persist() under the lock. A typed read gives the value only when typeOfValue() reports
 * exactly the type asked for, and the fallback otherwise. The domain names behind standard() have
 * a mutex of their own, as they are set before any store exists.
 */
#include "platform/UserDefaults.h"

#include "platform/JsonUserDefaults.h"
#include "platform/SharedInstance.h"

#include <QtDebug>

#include <limits>

namespace orvane::platform {

namespace {

std::mutex domainMutex;
QString standardDomainName = UserDefaults::sharedEditionsDomain;
// Empty when there is no former domain; makeShared() then passes on an empty path.
QString formerDomainName;

// Logs the key and the name of the value's type, not the value itself.
void logRefusal(const QString& key, const QVariant& value) {
    qWarning("Orvane: the setting %s is left unchanged: its value (%s) cannot be stored", qPrintable(key),
             value.typeName() ? value.typeName() : "of no type");
}

} // namespace

UserDefaults& UserDefaults::standard() {
    return SharedInstance<UserDefaults>::get();
}

std::unique_ptr<UserDefaults> UserDefaults::makeShared() {
    QString domain;
    QString former;
    {
        // The names are copied in a block of their own, so the lock is released before the store
        // is constructed.
        std::lock_guard lock(domainMutex);
        domain = standardDomainName;
        former = formerDomainName;
    }
    return std::make_unique<JsonUserDefaults>(JsonUserDefaults::pathForDomain(domain),
                                              former.isEmpty() ? QString() : JsonUserDefaults::pathForDomain(former));
}

// Only makeShared() reads these names, when standard() first makes the store; a later call does
// not move a store that exists.
void UserDefaults::setStandardDomain(const QString& domain, const QString& formerDomain) {
    std::lock_guard lock(domainMutex);
    standardDomainName = domain;
    formerDomainName = formerDomain;
}

// Looks at the outer type only: a list is an Array whatever it holds, and normalized() is what
// checks its elements. Types do not overlap, so an integer 1 is not a Boolean and boolValue()
// gives its fallback for it.
std::optional<UserDefaults::Type> UserDefaults::typeOfValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Type::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Type::Integer;
    case QMetaType::ULongLong:
        // Integers are stored as signed 64-bit values. 9223372036854775807 is the largest that
        // fits; one more has no type and is refused, as it would turn negative.
        return value.toULongLong() <= quint64(std::numeric_limits<qint64>::max()) ? std::optional(Type::Integer)
                                                                                  : std::nullopt;
    case QMetaType::Double:
    case QMetaType::Float:
        return Type::Double;
    case QMetaType::QString:
        return Type::String;
    case QMetaType::QByteArray:
        return Type::Data;
    case QMetaType::QDateTime:
        // An invalid date has no type, so it is refused like an unsupported value.
        return value.toDateTime().isValid() ? std::optional(Type::Date) : std::nullopt;
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        return Type::Array;
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return Type::Dictionary;
    default:
        return std::nullopt;
    }
}

// Calls itself for the contents of lists and maps, so a collection is in stored form at every
// depth. An invalid QVariant means refusal, and one unsupported element refuses the whole
// collection around it.
QVariant UserDefaults::normalized(const QVariant& value) {
    auto type = typeOfValue(value);
    if (!type)
        return {};
    switch (*type) {
    case Type::Integer:
        // Gives all integer types one form: a short 5 and an unsigned 5 are both stored as the
        // qlonglong 5.
        return QVariant::fromValue<qlonglong>(value.toLongLong());
    case Type::Double:
        return QVariant::fromValue<double>(value.toDouble());
    case Type::Date:
        // The same moment in UTC, so the time zone it was written with is not kept.
        return value.toDateTime().toUTC();
    case Type::Array: {
        QVariantList out;
        // toList() also turns a QStringList into a QVariantList. An empty list skips the loop and
        // is stored as an empty list, not refused.
        for (const QVariant& element : value.toList()) {
            QVariant n = normalized(element);
            if (!n.isValid())
                return {};
            out.append(n);
        }
        return out;
    }
    case Type::Dictionary: {
        QVariantMap out;
        // toMap() also accepts a QVariantHash, so both kinds of map end up as a QVariantMap.
        const QVariantMap in = value.toMap();
        for (auto it = in.begin(); it != in.end(); ++it) {
            QVariant n = normalized(it.value());
            if (!n.isValid())
                return {};
            out.insert(it.key(), n);
        }
        return out;
    }
    // Booleans, texts and bytes have a single form already.
    default:
        return value;
    }
}

QVariant UserDefaults::object(const QString& key) const {
    std::lock_guard lock(mutex_);
    // The copy is made under the lock, so the caller can use it after another thread changes the
    // key. A missing key gives an invalid QVariant.
    return values_.value(key);
}

std::optional<UserDefaults::Type> UserDefaults::typeOf(const QString& key) const {
    QVariant value = object(key);
    if (!value.isValid())
        return std::nullopt;
    return typeOfValue(value);
}

bool UserDefaults::contains(const QString& key) const {
    std::lock_guard lock(mutex_);
    return values_.contains(key);
}

QStringList UserDefaults::keys() const {
    std::lock_guard lock(mutex_);
    return values_.keys();
}

bool UserDefaults::boolValue(const QString& key, bool fallback) const {
    // A missing key has no type, so it gets the fallback just as a value of another type does; the
    // typed reads below work the same way.
    return typeOf(key) == Type::Boolean ? object(key).toBool() : fallback;
}

qint64 UserDefaults::integer(const QString& key, qint64 fallback) const {
    return typeOf(key) == Type::Integer ? object(key).toLongLong() : fallback;
}

double UserDefaults::doubleValue(const QString& key, double fallback) const {
    return typeOf(key) == Type::Double ? object(key).toDouble() : fallback;
}

QString UserDefaults::string(const QString& key, const QString& fallback) const {
    return typeOf(key) == Type::String ? object(key).toString() : fallback;
}

QByteArray UserDefaults::data(const QString& key, const QByteArray& fallback) const {
    return typeOf(key) == Type::Data ? object(key).toByteArray() : fallback;
}

QDateTime UserDefaults::date(const QString& key, const QDateTime& fallback) const {
    return typeOf(key) == Type::Date ? object(key).toDateTime() : fallback;
}

QVariantList UserDefaults::array(const QString& key, const QVariantList& fallback) const {
    return typeOf(key) == Type::Array ? object(key).toList() : fallback;
}

QVariantMap UserDefaults::dictionary(const QString& key, const QVariantMap& fallback) const {
    return typeOf(key) == Type::Dictionary ? object(key).toMap() : fallback;
}

// A list "a", 1, "b" read as String gives an empty list here, while arrayElements() gives "a" and
// "b".
QVariantList UserDefaults::arrayOf(const QString& key, Type elementType) const {
    // Without a fallback, array() gives an empty list for a missing key or another type, and the
    // loop then has nothing to check.
    const QVariantList elements = array(key);
    for (const QVariant& element : elements) {
        if (typeOfValue(element) != elementType)
            return {};
    }
    return elements;
}

QVariantMap UserDefaults::dictionaryOf(const QString& key, Type valueType) const {
    const QVariantMap values = dictionary(key);
    for (const QVariant& value : values) {
        if (typeOfValue(value) != valueType)
            return {};
    }
    return values;
}

// An empty result may mean a missing key, an empty list or a mixed one; typeOf() tells the first
// from the others.
QStringList UserDefaults::stringArray(const QString& key) const {
    QStringList strings;
    for (const QVariant& element : arrayOf(key, Type::String))
        strings.append(element.toString());
    return strings;
}

QHash<QString, QString> UserDefaults::stringDictionary(const QString& key) const {
    QHash<QString, QString> strings;
    const QVariantMap values = dictionaryOf(key, Type::String);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        strings.insert(it.key(), it.value().toString());
    return strings;
}

// Keeps the order of the matching elements but not their positions: what follows a dropped element
// moves up.
QVariantList UserDefaults::arrayElements(const QString& key, Type elementType) const {
    QVariantList kept;
    for (const QVariant& element : array(key)) {
        if (typeOfValue(element) == elementType)
            kept.append(element);
    }
    return kept;
}

QVariantMap UserDefaults::dictionaryEntries(const QString& key, Type valueType) const {
    QVariantMap kept;
    const QVariantMap values = dictionary(key);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (typeOfValue(it.value()) == valueType)
            kept.insert(it.key(), it.value());
    }
    return kept;
}

QHash<QString, QString> UserDefaults::stringDictionaryEntries(const QString& key) const {
    QHash<QString, QString> strings;
    const QVariantMap values = dictionaryEntries(key, Type::String);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        strings.insert(it.key(), it.value().toString());
    return strings;
}

bool UserDefaults::set(const QString& key, const QVariant& value) {
    if (!value.isValid()) {
        // Called before the lock is taken, because remove() locks the same non-recursive mutex.
        // The result is true even if the key was absent.
        remove(key);
        return true;
    }
    QVariant stored = normalized(value);
    // keeps() is given the normalized value, the one that would be stored. A refusal leaves the
    // key's earlier value in place.
    if (!stored.isValid() || !keeps(stored)) {
        logRefusal(key, value);
        return false;
    }
    // Held through persist(), so stores are written in the order of their changes. An override of
    // persist() must therefore not call back into methods that lock, such as object() or set().
    std::lock_guard lock(mutex_);
    values_.insert(key, stored);
    persist(values_);
    return true;
}

// Works in two passes: the first checks every value without touching the store, the second applies
// them. A refusal in the first can therefore return with nothing changed.
bool UserDefaults::set(const QVariantMap& values) {
    QVariantMap stored;
    for (auto entry = values.cbegin(); entry != values.cend(); ++entry) {
        // An invalid value stays invalid as the mark of a removal. It must be told apart from a
        // value that normalized() refused, hence the second test of the entry itself.
        QVariant value = entry->isValid() ? normalized(*entry) : QVariant();
        if (entry->isValid() && (!value.isValid() || !keeps(value))) {
            logRefusal(entry.key(), *entry);
            return false;
        }
        stored.insert(entry.key(), std::move(value));
    }
    // One lock spans all the changes and the write, so no other thread's change can fall between
    // them.
    std::lock_guard lock(mutex_);
    for (auto entry = stored.cbegin(); entry != stored.cend(); ++entry) {
        if (entry->isValid())
            values_.insert(entry.key(), *entry);
        else
            values_.remove(entry.key());
    }
    persist(values_);
    return true;
}

void UserDefaults::remove(const QString& key) {
    std::lock_guard lock(mutex_);
    // Removing an absent key changes nothing and so writes nothing.
    if (values_.remove(key) > 0)
        persist(values_);
}

// Takes the values as given, without normalized() or keeps(), so the caller has to pass them in
// stored form. Everything held before is dropped, not merged.
void UserDefaults::load(const QVariantMap& values) {
    std::lock_guard lock(mutex_);
    values_ = values;
}

} // namespace orvane::platform
