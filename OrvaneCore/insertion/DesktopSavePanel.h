#pragma once
// The save panel that lets the user choose where a report goes when the Desktop is refused:
// opened on the Desktop with the proposed name, for a text file. Used by the insertion centre's
// export.

#include <QString>
#include <QUrl>
#include <optional>

namespace orvane {

class DesktopSavePanel {
public:
    DesktopSavePanel() = delete;

    // Main thread. Writes the text as UTF-8 where the user chose, replacing what the user agreed
    // to replace there; none when the user cancelled. Throws platform::FileWriteError.
    static std::optional<QUrl> save(const QString& text, const QString& proposedName);
};

} // namespace orvane
