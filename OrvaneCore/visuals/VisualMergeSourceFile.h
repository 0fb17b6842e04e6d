#pragma once
// One edition picture the merge has to handle (`VisualMergeEngine::SourceFile`), found by the plan.

#include "OrvaneCore/visuals/VisualMergeStamp.h"

#include <QString>

namespace orvane {

struct VisualMergeSourceFile {
    QString appName; // the edition folder's name
    QString url;     // the file in that edition's Thumbnails folder
    QString key;     // the visual key, from the file name
    VisualMergeStamp stamp;

    bool operator==(const VisualMergeSourceFile&) const = default;

    // "LogicOrvane/^Foo.png", its name in fusion.json.
    QString sourceName() const;
    QString fileName() const;
};

} // namespace orvane
