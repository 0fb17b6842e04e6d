#pragma once
// The insertion journal as the folders below the insertion centre write to it: the scan and its
// report export, the number-pad store and the stores that set an unreadable value aside.
// InsertionCenter keeps the journal; the edition's start-up installs it as the shared one. Until
// then lines and exports go nowhere.

#include "OrvaneCore/model/LogLevel.h"

#include <QString>
#include <memory>

namespace orvane {

class Journal {
public:
    virtual ~Journal() = default;

    // Main thread only.
    virtual void log(LogLevel level, const QString& message) = 0;
    // Writes a report for the user (the Desktop, else where they choose) under a dated name
    // starting with `fileBase`, and tells the outcome in the journal under `label`.
    virtual void exportText(const QString& text, const QString& fileBase, const QString& label) = 0;

    // The installed journal, else one that keeps nothing.
    static Journal& shared();
    static std::unique_ptr<Journal> makeShared();
};

} // namespace orvane
