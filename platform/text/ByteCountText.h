#pragma once
// Memory amounts written for the journal in the French memory style: powers of 1,024, "octets",
// "Ko", "Mo", "Go", "To", a decimal comma (no decimal for Ko, one for Mo, two from Go on, trailing
// zeros dropped). Used by the hosting-service monitor and the capture run.

#include <QString>

namespace orvane::platform {

class ByteCountText {
public:
    ByteCountText() = delete;

    static QString memory(quint64 bytes);
};

} // namespace orvane::platform
