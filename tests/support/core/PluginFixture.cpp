/*
 * Builds plug-in records for tests without needing the plug-ins on disk. A factory derives a
 * coherent record from a name and a manufacturer, then chained setters adjust that same fixture
 * and return it. Setters that touch a value others depend on update those too: type() keeps the AU
 * type code in step, and bundle() keeps the id in step.
 */
#include "tests/support/core/PluginFixture.h"

#include <QFileInfo>

namespace orvane::testing {

namespace {

// Four letters and digits that differ for different texts (FNV-1a, base 36).
QString fourChars(const QString& text) {
    // Unsigned arithmetic wraps modulo 2^32, so a text gives the same code on every run. Whole
    // UTF-16 units are mixed in, not bytes.
    quint32 hash = 2166136261u;
    for (const QChar unit : text)
        hash = (hash ^ unit.unicode()) * 16777619u;
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString code;
    // Takes the lowest base-36 digit first and drops what remains after four. For "a" the hash is
    // 3826002220, whose remainders 16, 7, 18 and 32 give "g7iw".
    for (int i = 0; i < 4; ++i, hash /= 36)
        code += QChar::fromLatin1(digits[hash % 36]);
    return code;
}

} // namespace

PluginFixture PluginFixture::au(const QString& name, const QString& manufacturer) {
    const QString bundle = QStringLiteral("/Library/Audio/Plug-Ins/Components/") + name + QStringLiteral(".component");
    // The name after '#' tells apart components that share one bundle; bundle() rebuilds the id in
    // this same form.
    return PluginFixture(AudioPlugin{.id = bundle + u'#' + name,
                                     .name = name,
                                     .manufacturer = manufacturer,
                                     .detectedType = PluginType::effect,
                                     .typeCode = QStringLiteral("aufx"),
                                     .subtypeCode = fourChars(name),
                                     .manufacturerCode = fourChars(manufacturer),
                                     .bundleURL = QUrl::fromLocalFile(bundle)});
}

PluginFixture PluginFixture::vst3(const QString& name, const QString& manufacturer) {
    return external(name, manufacturer, PluginFormat::vst3);
}

PluginFixture PluginFixture::vst2(const QString& name, const QString& manufacturer) {
    return external(name, manufacturer, PluginFormat::vst2);
}

PluginFixture PluginFixture::external(const QString& name, const QString& manufacturer, PluginFormat format) {
    const QString bundle = format == PluginFormat::vst3
                               ? QStringLiteral("/Library/Audio/Plug-Ins/VST3/") + name + QStringLiteral(".vst3")
                               : QStringLiteral("/Library/Audio/Plug-Ins/VST/") + name + QStringLiteral(".vst");
    // Here the bundle path alone is the id, and no AU codes are set. For vst3("Reverb", "Acme")
    // the id is "/Library/Audio/Plug-Ins/VST3/Reverb.vst3" and the browser path is Acme, then
    // Reverb.
    return PluginFixture(AudioPlugin{.id = bundle,
                                     .name = name,
                                     .manufacturer = manufacturer,
                                     .detectedType = PluginType::effect,
                                     .bundleURL = QUrl::fromLocalFile(bundle),
                                     .format = format,
                                     .browserPath = QStringList{manufacturer, name},
                                     .keyOverride = format.keyPrefix() + sanitizedKeyComponent(manufacturer) + u'-' +
                                                    sanitizedKeyComponent(name)});
}

PluginFixture& PluginFixture::type(PluginType detected) {
    plugin_.detectedType = detected;
    // Only AU records get a type code; any type but instrument falls back to "aufx".
    if (plugin_.format == PluginFormat::au)
        plugin_.typeCode = detected == PluginType::instrument ? QStringLiteral("aumu") : QStringLiteral("aufx");
    return *this;
}

PluginFixture& PluginFixture::typeOverride(PluginType type) {
    // Leaves detectedType and the type code alone, so a test can make the override and the
    // detected type disagree.
    plugin_.typeOverride = type;
    return *this;
}

PluginFixture& PluginFixture::bundle(const QString& fileName) {
    // Only the file name changes; the folder stays. An AU fixture named "EQ" given
    // "Suite.component" gets the id "/Library/Audio/Plug-Ins/Components/Suite.component#EQ". The
    // name, codes and keyOverride keep the values they had.
    const QString path = QFileInfo(plugin_.bundleURL.toLocalFile()).path() + u'/' + fileName;
    plugin_.bundleURL = QUrl::fromLocalFile(path);
    if (plugin_.format == PluginFormat::au)
        plugin_.id = path + u'#' + plugin_.name;
    else
        plugin_.id = path;
    return *this;
}

PluginFixture& PluginFixture::browserPath(const std::optional<QStringList>& path) {
    // Passing std::nullopt removes the path that the VST factories fill in.
    plugin_.browserPath = path;
    return *this;
}

PluginFixture& PluginFixture::variantCode(const QString& code) {
    plugin_.variantCodeOverride = code;
    return *this;
}

PluginFixture& PluginFixture::baseName(const QString& name) {
    plugin_.baseNameOverride = name;
    return *this;
}

} // namespace orvane::testing
