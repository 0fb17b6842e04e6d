#include "OrvaneCore/shell/ui/WindowShots.h"

#include "OrvaneCore/shell/ui/AboutPanel.h"
#include "OrvaneCore/shell/ui/OrvaneScenes.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

namespace orvane {

namespace {

bool save(QWidget& widget, const QString& path) {
    // Lets layouts and pending paints settle before the picture.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    return widget.grab().save(path, "PNG");
}

} // namespace

QStringList WindowShots::write(OrvaneScenes& scenes, const QString& folder) {
    QStringList written;
    if (!QDir().mkpath(folder))
        return written;
    const QDir dir(folder);
    for (const QString& id : scenes.windows().ids()) {
        QWidget* window = scenes.windows().open(id);
        if (window && save(*window, dir.filePath(id + QStringLiteral(".png"))))
            written.append(dir.filePath(id + QStringLiteral(".png")));
    }
    scenes.showAboutPanel();
    if (AboutPanel* about = scenes.aboutPanel(); about && save(*about, dir.filePath(QStringLiteral("about.png"))))
        written.append(dir.filePath(QStringLiteral("about.png")));
    return written;
}

} // namespace orvane
