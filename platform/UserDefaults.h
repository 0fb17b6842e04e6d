#pragma once
// Typed per-program settings (the user defaults). Values keep the type they were written
// with, so a read of another type gives the caller's default. Safe from any thread.
// The program's store is `standard()`; JsonUserDefaults keeps it on disk, a plain
// UserDefaults is an in-memory store for tests.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <mutex>
#include <optional>

namespace orvane::platform {

class UserDefaults {
public:
    enum class Type { Boolean, Integer, Double, String, Data, Date, Array, Dictionary };

    UserDefaults() = default;
    virtual ~UserDefaults() = default;
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    static UserDefaults& standard();
    static std::unique_ptr<UserDefaults> makeShared();
    // The domain (bundle identifier) whose file backs standard(); set before first use. A domain
    // with no file yet starts from a copy of `formerDomain`'s values, when that one has a file.
    static void setStandardDomain(const QString& domain, const QString& formerDomain = {});
    // The one domain both editions kept their settings in before each had its own.
    static inline const QString sharedEditionsDomain = QStringLiteral("org.orvane.Orvane");

    // The stored value as written (normalised: integers are qlonglong, lists QVariantList,
    // maps QVariantMap), or an invalid QVariant when absent.
    QVariant object(const QString& key) const;
    std::optional<Type> typeOf(const QString& key) const;
    bool contains(const QString& key) const;
    QStringList keys() const;

    bool boolValue(const QString& key, bool fallback = false) const;
    qint64 integer(const QString& key, qint64 fallback = 0) const;
    double doubleValue(const QString& key, double fallback = 0) const;
    QString string(const QString& key, const QString& fallback = {}) const;
    QByteArray data(const QString& key, const QByteArray& fallback = {}) const;
    QDateTime date(const QString& key, const QDateTime& fallback = {}) const;
    QVariantList array(const QString& key, const QVariantList& fallback = {}) const;
    QVariantMap dictionary(const QString& key, const QVariantMap& fallback = {}) const;
    // The whole collection when every element is of `elementType`; empty otherwise (absent, of
    // another type, or holding one element of another type).
    QVariantList arrayOf(const QString& key, Type elementType) const;
    QVariantMap dictionaryOf(const QString& key, Type valueType) const;
    // arrayOf() and dictionaryOf() of texts, as texts.
    QStringList stringArray(const QString& key) const;
    QHash<QString, QString> stringDictionary(const QString& key) const;
    // Element-tolerant reads: the elements (or entries) of `type`, the others dropped, so one bad
    // element does not cost the rest.
    QVariantList arrayElements(const QString& key, Type elementType) const;
    QVariantMap dictionaryEntries(const QString& key, Type valueType) const;
    QHash<QString, QString> stringDictionaryEntries(const QString& key) const;

    // Writes at once. A value of an unsupported type, or one the store could not keep (see
    // keeps()), is refused: false, a log line, nothing stored. An invalid QVariant removes the key.
    bool set(const QString& key, const QVariant& value);
    // Writes several keys at once, persisted once: all or, when one value is refused, none.
    bool set(const QVariantMap& values);
    void remove(const QString& key);

    // The type of a value as stored, or none for unsupported values.
    static std::optional<Type> typeOfValue(const QVariant& value);
    // A copy in stored form, or an invalid QVariant when some part is unsupported.
    static QVariant normalized(const QVariant& value);

protected:
    // Whether the store keeps `stored` (a normalized value) across a restart. Memory keeps all.
    virtual bool keeps(const QVariant& stored) const {
        (void)stored;
        return true;
    }
    // Called under the store's lock after every change, with the whole content.
    virtual void persist(const QVariantMap& values) { (void)values; }
    // Replaces the content without persisting (loading).
    void load(const QVariantMap& values);

private:
    mutable std::mutex mutex_;
    QVariantMap values_;
};

} // namespace orvane::platform
