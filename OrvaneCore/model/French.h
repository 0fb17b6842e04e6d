#pragma once
// The core's French wording: the preposition "de" before a run-time name, exactly as the
// family module builds it for all three programs.

#include <QString>

namespace orvane {

class French {
public:
    French() = delete;

    static QString de(const QString& phrase);
};

} // namespace orvane
