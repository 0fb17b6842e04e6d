/*
 * Reads the moduleinfo.json of the installed VST3 bundles and indexes their audio classes for
 * lookup by name and vendor. load() walks the bundles and hands each path to read(), which parses
 * the file through jsonObject() and enters every accepted class in both hashes. info() then
 * queries the exact name and vendor first and falls back on the name alone. Both sides build their
 * keys with the same helpers, so a change to key() affects filling and lookup together.
 */
#include "AbletonOrvane/driver/VST3ModuleInfo.h"

#include "AbletonOrvane/driver/VSTBundleFolders.h"
#include "OrvaneCore/matching/FormatMatcher.h"
#include "platform/LimitedFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>

#include <algorithm>

namespace orvane::live {

namespace {

QString key(const QString& name, const QString& vendor) {
    return FormatMatcher::nameKey(name) + QLatin1Char('|') + FormatMatcher::nameKey(vendor);
}

// A value of another type counts as absent, so a numeric "Version" gives none.
std::optional<QString> text(const QJsonObject& object, const char* name) {
    const QJsonValue value = object.value(QLatin1String(name));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// The array's elements when every one is of the kind; empty otherwise.
template <typename Test> QJsonArray arrayOf(const QJsonValue& value, Test isKind) {
    // One element of the wrong kind discards the whole array; a value that is no array gives an
    // empty one.
    const QJsonArray array = value.toArray();
    for (const QJsonValue& element : array) {
        if (!isKind(element))
            return {};
    }
    return array;
}

std::optional<QJsonObject> objectOf(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// The text without its // and /* */ comments and without the commas before "}" and "]"
// (moduleinfo.json is JSON5), its strings as written. An unclosed comment runs to the end.
QString withoutCommentsAndTrailingCommas(const QString& text) {
    QString out;
    out.reserve(text.size());
    qsizetype comma = -1; // in `out`: a comma that no value has followed yet
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == u'"') {
            comma = -1;
            const qsizetype start = i;
            // A backslash skips the character after it, so an escaped quote does not end the
            // string.
            for (++i; i < text.size() && text[i] != u'"'; ++i) {
                if (text[i] == u'\\')
                    ++i;
            }
            // An unclosed string can leave i beyond the end, hence the bound on the slice.
            out.append(text.sliced(start, std::min(i + 1, text.size()) - start));
        } else if (c == u'/' && next == u'/') {
            // Stops before the line break, which the next round copies as ordinary white space.
            while (i + 1 < text.size() && text[i + 1] != u'\n')
                ++i;
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? text.size() : end + 1;
            out.append(u' ');
        } else {
            if ((c == u'}' || c == u']') && comma >= 0)
                out[comma] = u' ';
            // The comma is appended below, so the present size is its index in the output. White
            // space leaves it pending; any other character shows that a value or bracket followed.
            if (c == u',')
                comma = out.size();
            else if (!c.isSpace())
                comma = -1;
            out.append(c);
        }
    }
    return out;
}

} // namespace

std::optional<QJsonObject> VST3ModuleInfo::jsonObject(const QByteArray& bytes) {
    // Strict JSON is tried first, so a plain file skips the rewriting.
    if (auto object = objectOf(bytes))
        return object;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    // The error state is only meaningful once the conversion to QString above has run.
    if (decoder.hasError())
        return std::nullopt;
    return objectOf(withoutCommentsAndTrailingCommas(text).toUtf8());
}

VST3ModuleInfo VST3ModuleInfo::load(const platform::AppPaths& paths) {
    VST3ModuleInfo index;
    const auto roots = VSTBundleFolders::roots(paths, QStringLiteral("VST3"));
    for (const auto& found : VSTBundleFolders::bundles(roots, QStringLiteral("vst3")))
        index.read(found.path);
    return index;
}

void VST3ModuleInfo::read(const QString& bundle) {
    std::optional<QJsonObject> module;
    // The second place is tried when the first gives no bytes or no JSON object.
    for (const char* place : {"/Contents/Resources/moduleinfo.json", "/Contents/moduleinfo.json"}) {
        if (const auto bytes = platform::LimitedFile::read(bundle + QLatin1String(place), maxFileBytes))
            module = jsonObject(*bytes);
        if (module)
            break;
    }
    if (!module)
        return;
    const QJsonObject factory = module->value(QLatin1String("Factory Info")).toObject();
    const QJsonArray classes =
        arrayOf(module->value(QLatin1String("Classes")), [](const QJsonValue& v) { return v.isObject(); });
    for (const QJsonValue& value : classes) {
        const QJsonObject entry = value.toObject();
        const auto name = text(entry, "Name");
        // A missing category compares unequal to the string, so such a class is skipped like one
        // of another category.
        if (text(entry, "Category") != QStringLiteral("Audio Module Class") || !name)
            continue;
        QStringList subCategories;
        for (const QJsonValue& sub :
             arrayOf(entry.value(QLatin1String("Sub Categories")), [](const QJsonValue& v) { return v.isString(); }))
            subCategories << sub.toString().toLower();
        PluginType type = PluginType::effect;
        // Instrument wins when both words are present; a class with neither is left out of the
        // index.
        if (subCategories.contains(QLatin1String("instrument")))
            type = PluginType::instrument;
        else if (!subCategories.contains(QLatin1String("fx")))
            continue;
        // The class's own vendor comes before the factory's; with neither, the key has an empty
        // vendor.
        const QString vendor = text(entry, "Vendor").value_or(text(factory, "Vendor").value_or(QString()));
        std::optional<QString> version = text(entry, "Version");
        if (!version)
            version = text(*module, "Version");
        const Info info{type, version, bundle};
        // The same class in two bundles overwrites here but adds a second entry in byName. As
        // load() reads the system folder first, the user's copy is the one kept for the exact key.
        byNameAndVendor.insert(key(*name, vendor), info);
        byName[FormatMatcher::nameKey(*name)].append(info);
    }
}

std::optional<VST3ModuleInfo::Info> VST3ModuleInfo::info(const QString& name, const QString& manufacturer) const {
    if (const auto found = byNameAndVendor.constFind(key(name, manufacturer)); found != byNameAndVendor.cend())
        return *found;
    // An unknown vendor is tolerated only while the name is unambiguous; two classes of that name
    // give none.
    const auto named = byName.constFind(FormatMatcher::nameKey(name));
    if (named != byName.cend() && named->size() == 1)
        return named->first();
    return std::nullopt;
}

} // namespace orvane::live
