#pragma once
// The content of fusion.json (`VisualMergeEngine::Manifest`): which edition files were merged, with
// their stamps, and which edition's picture is the shared one for each key.

#include "OrvaneCore/visuals/VisualMergeStamp.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace orvane {

struct VisualMergeManifest {
    QMap<QString, VisualMergeStamp> processed; // "LogicOrvane/^Foo.png" -> stamp when merged
    QMap<QString, QString> origins;            // visual key -> edition name

    bool operator==(const VisualMergeManifest&) const = default;

    // Pretty-printed, sorted keys, doubles in their shortest round-trip form.
    QByteArray toJson() const;
    // Strict: anything but two objects of the right shapes gives an empty manifest.
    static VisualMergeManifest fromJson(const QByteArray& data);
};

} // namespace orvane
