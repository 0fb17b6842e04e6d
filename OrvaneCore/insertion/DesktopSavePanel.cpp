/*
 * Asks the user for a destination with a save panel, then writes the text there and returns the
 * file's URL.
 */
#include "OrvaneCore/insertion/DesktopSavePanel.h"

#include "OrvaneCore/services/DesktopExport.h"
#include "platform/AtomicFile.h"
#include "platform/FileWriteError.h"
#include "platform/Prompter.h"

namespace orvane {

std::optional<QUrl> DesktopSavePanel::save(const QString& text, const QString& proposedName) {
    // The prompter brings the program to the front with its panel.
    platform::SavePanelRequest request;
    request.directory = DesktopExport::desktopDirectory().toLocalFile();
    request.suggestedName = proposedName;
    request.allowedSuffixes = {QStringLiteral("txt")};
    request.canCreateDirectories = true;
    const auto chosen = platform::Prompter::shared().savePanel(request);
    // A dismissed panel and an empty path both count as no choice, and nothing is written.
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    // A failed write is thrown, so that an empty result keeps the single meaning of no choice.
    if (const auto error = platform::AtomicFile::write(*chosen, text.toUtf8()))
        throw platform::FileWriteError{0, *chosen, *error};
    return QUrl::fromLocalFile(*chosen);
}

} // namespace orvane
