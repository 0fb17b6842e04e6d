// A settings file as another version of the program (or the user) may have left it: whatever
// loads must read back through every typed read, and write back in a form that loads again to
// the same values.

#include "platform/JsonUserDefaults.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orvane::platform;

namespace {

struct Loaded : UserDefaults {
    explicit Loaded(const QVariantMap& values) { load(values); }
};

// Equality where NaN equals NaN: the file may hold one.
bool same(const QVariant& a, const QVariant& b) {
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::Double:
        return a.toDouble() == b.toDouble() || (std::isnan(a.toDouble()) && std::isnan(b.toDouble()));
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!same(x[i], y[i]))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap(), y = b.toMap();
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.cbegin(); it != x.cend(); ++it) {
            if (!same(it.value(), y.value(it.key())))
                return false;
        }
        return true;
    }
    default:
        return a == b;
    }
}

void readEverything(const UserDefaults& defaults) {
    using Type = UserDefaults::Type;
    for (const QString& key : defaults.keys()) {
        (void)defaults.boolValue(key);
        (void)defaults.integer(key);
        (void)defaults.doubleValue(key);
        (void)defaults.string(key);
        (void)defaults.data(key);
        (void)defaults.date(key);
        (void)defaults.array(key);
        (void)defaults.dictionary(key);
        (void)defaults.stringArray(key);
        (void)defaults.stringDictionary(key);
        (void)defaults.stringDictionaryEntries(key);
        for (const Type type : {Type::Boolean, Type::Integer, Type::Double, Type::String, Type::Data, Type::Date,
                                Type::Array, Type::Dictionary}) {
            (void)defaults.arrayOf(key, type);
            (void)defaults.dictionaryOf(key, type);
            (void)defaults.arrayElements(key, type);
            (void)defaults.dictionaryEntries(key, type);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto loaded = JsonUserDefaults::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!loaded)
        return 0;
    readEverything(Loaded(*loaded));
    qsizetype dropped = 0;
    const QByteArray written = JsonUserDefaults::encode(*loaded, &dropped);
    const auto reloaded = JsonUserDefaults::decode(written, &dropped);
    // What loaded is written whole and loads again unchanged.
    if (dropped != 0 || !reloaded || !same(QVariant(*loaded), QVariant(*reloaded)))
        std::abort();
    return 0;
}
