/*
 * Builds the inputs of a matching run by arithmetic on a running index, with no random source. The
 * index gives a maker (i % 200) and a product (i / 200), and the maker's last digit decides how
 * the names of the two sides differ. Audio Units and externals pair because both derive their
 * names from the same two numbers. Links come last, since they refer to records already in both
 * lists.
 */
#include "bench/support/SyntheticFormatLists.h"

namespace orvane::bench {

namespace {

// A multiple of 10, so an index and its maker end in the same digit: the i % 10 cases of the VST2
// loop also select whole makers.
constexpr int makers = 200;

QString maker(int m) {
    return QStringLiteral("Maker %1").arg(m);
}

// The first 50 makers are written another way in the DAW's list.
QString listedMaker(int m) {
    return m < 50 ? maker(m) + QStringLiteral(" Audio Inc.") : maker(m);
}

// The product both formats share, as the VST names it.
QString product(int m, int p) {
    return QStringLiteral("Tone %1 %2").arg(m).arg(p);
}

AudioPlugin audioUnit(int m, int p) {
    QString name = product(m, p);
    QString bundle = name;
    // Maker 12's product 3 starts as "Tone 12 3" and falls in case 2, which gives "QZTone123". A
    // case changed here needs its counterpart in the VST3 loop of make() where that loop names the
    // same digit.
    switch (m % 10) {
    case 1: // a range prefix
        name = QStringLiteral("XQ ") + name;
        break;
    case 2: // glued
        name = QStringLiteral("QZ") + QString(name).remove(u' ');
        break;
    case 3: // named apart, found by the VST's bundle name
        bundle = name = QStringLiteral("Unit %1 %2").arg(m).arg(p);
        break;
    case 4: // named apart, found by the Audio Unit's file name
        // The bundle keeps the product's name, so the path is the only place where the shared name
        // survives.
        name = QStringLiteral("U-%1-%2").arg(m).arg(p);
        break;
    case 5: // a Stereo code, met by the VST word
        name += QStringLiteral(" (s)");
        break;
    default:
        break;
    }
    const QString path = QStringLiteral("/Library/Audio/Plug-Ins/Components/%1.component").arg(bundle);
    return AudioPlugin{.id = path + u'#' + name,
                       .name = name,
                       .manufacturer = maker(m),
                       .detectedType = PluginType::effect,
                       .typeCode = QStringLiteral("aufx"),
                       .subtypeCode = QStringLiteral("%1").arg(p, 4, 36, QChar('0')),
                       .manufacturerCode = QStringLiteral("%1").arg(m, 4, 36, QChar('0')),
                       .bundleURL = QUrl::fromLocalFile(path)};
}

AudioPlugin external(const QString& name, int m, PluginFormat format, const QString& bundle) {
    const QString folder = format == PluginFormat::vst3 ? QStringLiteral("VST3") : QStringLiteral("VST");
    const QString path = QStringLiteral("/Library/Audio/Plug-Ins/%1/%2.%3").arg(folder, bundle, format.rawValue());
    // The DAW's spelling goes into the browser path and the key as well, so for makers 0 to 49
    // neither matches the Audio Unit's maker text.
    const QString manufacturer = listedMaker(m);
    return AudioPlugin{.id = path,
                       .name = name,
                       .manufacturer = manufacturer,
                       .detectedType = PluginType::effect,
                       .bundleURL = QUrl::fromLocalFile(path),
                       .format = format,
                       .browserPath = QStringList{manufacturer, name},
                       .keyOverride = format.keyPrefix() + sanitizedKeyComponent(manufacturer) + u'-' +
                                      sanitizedKeyComponent(name)};
}

} // namespace

SyntheticFormatLists::Result SyntheticFormatLists::make(int audioUnits, int vst3, int vst2, int links) {
    Result result;
    const int products = audioUnits / makers;
    for (int i = 0; i < audioUnits; ++i)
        result.audioUnits << audioUnit(i % makers, i / makers);

    // The first half of each maker's products also come as VST3; the rest are the DAW's alone.
    QList<int> alone;
    for (int i = 0; i < vst3; ++i) {
        const int m = i % makers;
        const int p = i / makers;
        // With 2,000 Audio Units each maker has 10 products, so p from 0 to 4 is shared and p from
        // 5 up becomes "Solo".
        if (p >= products / 2) {
            // Taken before the append, so it is the position the new record is about to get.
            alone << result.externals.size();
            result.externals << external(QStringLiteral("Solo %1 %2").arg(m).arg(p), m, PluginFormat::vst3,
                                         QStringLiteral("Solo %1 %2").arg(m).arg(p));
            continue;
        }
        QString name = product(m, p);
        QString bundle = name;
        if (m % 10 == 3) {
            bundle = QStringLiteral("Unit %1 %2").arg(m).arg(p);
            name = QStringLiteral("UN %1 %2").arg(m).arg(p);
        } else if (m % 10 == 5) {
            name += QStringLiteral(" Stereo");
        }
        result.externals << external(name, m, PluginFormat::vst3, bundle);
    }
    for (int i = 0; i < vst2; ++i) {
        const int m = i % makers;
        const int p = i / makers;
        // Maker 9 gives "Lone 9 0 (m)", which has no Audio Unit; maker 8 gives "Tone 8 0 (m)", a
        // variant of one that exists.
        const QString name = i % 10 == 9   ? QStringLiteral("Lone %1 %2 (m)").arg(m).arg(p)
                             : i % 10 == 8 ? product(m, p) + QStringLiteral(" (m)")
                                           : product(m, p);
        result.externals << external(name, m, PluginFormat::vst2, name);
    }
    for (int l = 0; l < links && l < alone.size(); ++l) {
        const int i = alone[l];
        // Multiplying by 7 spreads the targets: external 1001 among 2,000 Audio Units links to
        // 7007 % 2000 = 1007. The Audio Unit count is the divisor, so links need at least one.
        result.links.insert(result.externals[i].componentKey(),
                            result.audioUnits[(i * 7) % result.audioUnits.size()].componentKey());
    }
    return result;
}

} // namespace orvane::bench
