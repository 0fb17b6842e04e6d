#pragma once
// The look the three family pickers share: their label and a small chevron on a capsule of the
// tint at 0.1, drawn in the tint at 0.8.

#include "OrvaneCore/cards/CapsuleLabel.h"

#include <QColor>
#include <QString>

namespace orvane {

class PickerChrome {
public:
    PickerChrome() = delete;

    static CapsuleLabel label(const QString& text, const QColor& tint, bool monospaced = false);
};

} // namespace orvane
