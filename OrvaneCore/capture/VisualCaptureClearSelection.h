#pragma once
// Which pictures a clearing moves to the Trash (by picture key), how many of them belong to no
// known plug-in, how many pictures of hidden plug-ins stay, and the hidden plug-ins' component
// keys, whose marks a reset keeps.

#include <QSet>
#include <QString>

namespace orvane {

struct VisualCaptureClearSelection {
    QSet<QString> keys{};
    int orphans = 0;
    int keptHidden = 0;
    QSet<QString> hiddenKeys{};

    bool operator==(const VisualCaptureClearSelection&) const = default;
};

} // namespace orvane
