#pragma once
// The item of a chain that the insertion centre is inserting (`InsertionCenter::ChainProgress`);
// the main window's status bar and the favourites wheel show its text.

#include <QString>

namespace orvane {

struct ChainProgress {
    QString chainName{};
    int index = 0; // from 1
    int total = 0;
    QString pluginName{};

    // "Insertion 2/3 : Compressor…"
    QString text() const;

    bool operator==(const ChainProgress&) const = default;
};

} // namespace orvane
