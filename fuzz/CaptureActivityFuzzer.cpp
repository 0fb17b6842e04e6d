// A capture-activity record written by another program: whatever reads must write back in a
// form that reads again to the same record.

#include "family/CaptureActivity.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orvane::family;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto record = CaptureActivity::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!record)
        return 0;
    if (CaptureActivity::decode(CaptureActivity::encode(*record)) != record)
        std::abort();
    return 0;
}
