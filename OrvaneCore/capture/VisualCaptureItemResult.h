#pragma once
// One row of the capture service's recent outcomes: which plug-in, whether its picture was
// taken, and the sentence shown for it.

#include <QString>
#include <QUuid>

namespace orvane {

struct VisualCaptureItemResult {
    QUuid id{};
    QString name{};
    bool succeeded = false;
    QString message{};

    bool operator==(const VisualCaptureItemResult&) const = default;
};

} // namespace orvane
