/*
 * Derives what a plug-in is known by (its component and visual keys, four-character codes,
 * variant, family and hash) from its stored fields. An override held by the plug-in is taken
 * before anything is worked out from codes, file name or name, and the component key is in turn
 * the fallback for the visual key. Results are worked out again at each call, so they follow later
 * changes to the fields, and a key already stored elsewhere does not.
 */
#include "OrvaneCore/model/AudioPlugin.h"

#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/FourCharCode.h"
#include "OrvaneCore/model/NativePluginCatalog.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/PluginVariant.h"
#include "family/French.h"
#include "platform/text/UnicodeScalars.h"

#include <QHashFunctions>

#include <algorithm>

namespace orvane {

namespace {

// The bundle's file name without its extension ("My Plug.component" gives "My Plug").
QString bundleBaseName(const QUrl& url) {
    // A bundle is a folder, so its path may end in a slash, and the last section would then be
    // empty. The size test leaves a bare "/" alone.
    QString path = url.path();
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    QString name = path.section(u'/', -1);
    // Only the last extension goes: "My Plug.v2.component" gives "My Plug.v2". A leading dot is no
    // extension, so ".plug" stays whole.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    return name;
}

// The flag is hashed with the value, so that an absent text and an empty one are told apart.
template <typename T> size_t hashOptional(const std::optional<T>& value, size_t seed) {
    return value ? qHashMulti(seed, true, *value) : ::qHash(false, seed);
}

// Appends the text as sanitizedKeyComponent() writes it, without a string of its own.
void appendSanitized(QString& out, QStringView text) {
    // Four-character codes are mostly letters and digits already.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); })) {
        out.append(text);
        return;
    }
    // Goes by scalar, not by QChar, so a character stored as a surrogate pair gives one code
    // instead of two.
    for (const char32_t scalar : platform::UnicodeScalars(text)) {
        const bool asciiAlphanumeric = (scalar >= U'A' && scalar <= U'Z') || (scalar >= U'a' && scalar <= U'z') ||
                                       (scalar >= U'0' && scalar <= U'9');
        if (asciiAlphanumeric) {
            out.append(QChar(char16_t(scalar)));
        } else {
            // Lower-case hexadecimal of at least two digits: "a b" gives "a_20b", a tab "_09". The
            // underscore is itself escaped, as "_5f".
            out.append(u'_');
            out.append(QString::number(scalar, 16).rightJustified(2, u'0'));
        }
    }
}

} // namespace

QString sanitizedKeyComponent(QStringView text) {
    QString out;
    out.reserve(text.size());
    appendSanitized(out, text);
    return out;
}

// Tries the override, then the native name, then the declared codes, then the bundle's file name.
// Codes known only from the registry don't count here: such a plug-in keeps its "bundle-" key.
QString AudioPlugin::componentKey() const {
    if (keyOverride)
        return *keyOverride;
    QString key;
    if (isNativeDAWPlugin) {
        key = nativeKeyPrefix();
        appendSanitized(key, name);
        return key;
    }
    if (!typeCode.isEmpty()) {
        key.reserve(typeCode.size() + subtypeCode.size() + manufacturerCode.size() + 2);
        appendSanitized(key, typeCode);
        // A hyphen inside a code is written "_2d", so the two added here can only be separators.
        key.append(u'-');
        appendSanitized(key, subtypeCode);
        key.append(u'-');
        appendSanitized(key, manufacturerCode);
        return key;
    }
    key = QStringLiteral("bundle-");
    appendSanitized(key, bundleBaseName(bundleURL));
    return key;
}

QString AudioPlugin::nativeKeyPrefix() {
    const std::shared_ptr<NativePluginCatalog> catalog = Orvane::driver()->nativeCatalog();
    return catalog ? catalog->keyPrefix() : QStringLiteral("native-");
}

QString AudioPlugin::visualKey() const {
    return visualKeyOverride ? *visualKeyOverride : componentKey();
}

bool AudioPlugin::isVSTWithoutSharedVisual() const {
    return format != PluginFormat::au && !visualKeyOverride;
}

bool AudioPlugin::isVSTOfUnknownType() const {
    return format != PluginFormat::au && effectiveType() == PluginType::unknown;
}

// All three codes or nothing. The registry is asked only when no type is declared: declared codes
// that can't be read give nullopt even if the registry has some.
std::optional<ComponentCodes> AudioPlugin::componentCodes() const {
    if (typeCode.isEmpty() && registryCodes)
        return registryCodes;
    const std::optional<quint32> type = auTypeCode(typeCode);
    const std::optional<quint32> subtype = fourCharCode(subtypeCode);
    const std::optional<quint32> maker = fourCharCode(manufacturerCode);
    if (!type || !subtype || !maker)
        return std::nullopt;
    return ComponentCodes{*type, *subtype, *maker};
}

bool AudioPlugin::isWavesShell() const {
    if (!isLegacy || isNativeDAWPlugin || componentCodes())
        return false;
    if (bundleBaseName(bundleURL).toLower().startsWith(QLatin1StringView("waveshell")))
        return true;
    // The identifier prefix alone is not enough; the name must agree too.
    return bundleIdentifier && bundleIdentifier->toLower().startsWith(QLatin1StringView("com.wavesaudio.")) &&
           name.toLower().startsWith(QLatin1StringView("waveshell"));
}

QString AudioPlugin::registryMismatchText() const {
    if (!typeCode.isEmpty()) {
        QString text =
            QStringLiteral("type %1, sous-type %2, fabricant %3")
                .arg(French::quoted(typeCode), French::quoted(subtypeCode), French::quoted(manufacturerCode));
        // The note appears only when auTypeCode() reads a type that fourCharCode() refuses, and
        // shows the code actually used.
        const std::optional<quint32> code = auTypeCode(typeCode);
        if (code && !fourCharCode(typeCode))
            text += QStringLiteral(" (type interprété comme %1)").arg(French::quoted(fourCharString(*code)));
        return text;
    }
    if (!registryCodes)
        return QStringLiteral("bundle sans AudioComponents, absent du registre Audio Unit de macOS");
    return QStringLiteral("bundle sans AudioComponents, codes du registre macOS %1").arg(registryCodes->displayText());
}

std::optional<QString> AudioPlugin::variantCode() const {
    // An empty override means "no variant" and stops the name from being parsed; an unset one lets
    // it be.
    if (variantCodeOverride)
        return variantCodeOverride->isEmpty() ? std::nullopt : variantCodeOverride;
    return PluginVariant::parse(name).code;
}

QString AudioPlugin::baseName() const {
    return baseNameOverride ? *baseNameOverride : PluginVariant::parse(name).baseName;
}

std::optional<QString> AudioPlugin::variantLabel() const {
    const std::optional<QString> code = variantCode();
    return code ? std::optional<QString>(PluginVariant::label(*code)) : std::nullopt;
}

QString AudioPlugin::familyKey() const {
    if (familyKeyOverride)
        return *familyKeyOverride;
    // Parses the name directly, so overriding the variant code or base name leaves the family
    // unchanged. Without a code in the name, the key rests on the plug-in's own id.
    const PluginVariant::Parsed parsed = PluginVariant::parse(name);
    if (parsed.code)
        return QStringLiteral("family:") + manufacturer + u'|' + parsed.baseName;
    return QStringLiteral("plugin:") + id;
}

// Each step's result seeds the next, so the order of fields counts. Plug-ins that compare equal
// must hash alike, so a field may be added here only if equality compares it too.
size_t qHash(const AudioPlugin& p, size_t seed) {
    seed = qHashMulti(seed, p.id, p.name, p.manufacturer, p.detectedType);
    seed = hashOptional(p.typeOverride, seed);
    seed = qHashMulti(seed, p.typeCode, p.subtypeCode, p.manufacturerCode);
    seed = hashOptional(p.version, seed);
    seed = qHashMulti(seed, p.bundleURL);
    seed = hashOptional(p.bundleIdentifier, seed);
    seed = qHashMulti(seed, p.location, p.isLegacy, p.isNativeDAWPlugin);
    seed = hashOptional(p.nativeCategory, seed);
    seed = qHashMulti(seed, p.tags);
    seed = hashOptional(p.registryCodes, seed);
    seed = qHashMulti(seed, p.format);
    seed = hashOptional(p.browserPath, seed);
    // Pointers spare copying the optionals, and the list needs them all to be of one type.
    for (const auto* text : {&p.keyOverride, &p.visualKeyOverride, &p.familyKeyOverride, &p.variantCodeOverride,
                             &p.baseNameOverride, &p.sourceManufacturer})
        seed = hashOptional(*text, seed);
    return seed;
}

} // namespace orvane
