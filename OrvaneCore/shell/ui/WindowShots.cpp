/*
 * Opens the registered windows one after another, renders each into a PNG and collects the paths
 * of those that were saved. The capture sheet and the About panel follow; the sheet is looked up
 * on the library window, which the loop has opened by then. The windows are left open.
 */
#include "OrvaneCore/shell/ui/WindowShots.h"

#include "OrvaneCore/shell/AppCoordinator.h"
#include "OrvaneCore/shell/ui/AboutPanel.h"
#include "OrvaneCore/shell/ui/ContentViewWindow.h"
#include "OrvaneCore/shell/ui/OrvaneScenes.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QWidget>

namespace orvane {

namespace {

bool save(QWidget& widget, const QString& path) {
    // Lets layouts and pending paints settle before the picture.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    // Draws the widget itself rather than copying the screen, so a window in front does not appear
    // in the picture.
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
    if (const QString sheet = writeCaptureSheet(scenes, folder, QStringLiteral("capture.png")); !sheet.isEmpty())
        written.append(sheet);
    scenes.showAboutPanel();
    if (AboutPanel* about = scenes.aboutPanel(); about && save(*about, dir.filePath(QStringLiteral("about.png"))))
        written.append(dir.filePath(QStringLiteral("about.png")));
    return written;
}

QString WindowShots::writeCaptureSheet(OrvaneScenes& scenes, const QString& folder, const QString& fileName) {
    // window() does not open anything: with the library window closed the answer is empty, and no
    // folder is made.
    const auto* library = qobject_cast<ContentViewWindow*>(scenes.windows().window(AppCoordinator::libraryWindowID));
    QDialog* sheet = library ? library->captureSheet() : nullptr;
    const QString path = QDir(folder).filePath(fileName);
    return sheet && QDir().mkpath(folder) && save(*sheet, path) ? path : QString();
}

} // namespace orvane
