#pragma once
// Puts a finished temporary file in its target's place with one rename(2), so another edition
// reading the folder sees the old file or the new one, never half of one. Used by the picture
// store and the merge; safe from any thread.

#include <QString>

namespace orvane {

// On failure removes the temporary file and throws platform::FileWriteError (EIO when the system
// gave no error number).
void replaceAtomically(const QString& target, const QString& temporary);

} // namespace orvane
