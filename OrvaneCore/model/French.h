#pragma once
// The core's French wording: the preposition "de" before a run-time name, exactly as the
// family module builds it for all three programs, and a name between guillemets.

#include <QString>

namespace orvane {

class French {
public:
    French() = delete;

    static QString de(const QString& phrase);
    // "« text »", with the spaces inside the guillemets.
    static QString quoted(const QString& text);
};

} // namespace orvane
