#pragma once
// One request to show the capture sheet: a manufacturer from the sidebar, or the library's
// filters from the visuals menu, or neither for the whole library. A new id for each request, so
// the library window shows one sheet per request.

#include "OrvaneCore/library/CaptureFilter.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace orvane {

struct CaptureSheetRequest {
    QUuid id = QUuid::createUuid();
    std::optional<QString> manufacturer{};
    std::optional<CaptureFilter> filter{};
};

} // namespace orvane
