/*
 * Builds a picture's manifest name from its edition and the last component of its path.
 */
#include "OrvaneCore/visuals/VisualMergeSourceFile.h"

#include <QFileInfo>

namespace orvane {

QString VisualMergeSourceFile::sourceName() const {
    return appName + u'/' + fileName();
}

QString VisualMergeSourceFile::fileName() const {
    return QFileInfo(url).fileName();
}

} // namespace orvane
