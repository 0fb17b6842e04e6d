#pragma once
// The look of a row of exclusive checkable buttons drawn as one segmented control: a dim track
// with the chosen segment filled, so the choice reads at a glance in the dark palette, where a
// checked tool button alone looks like the others. The library toolbar's layout picker and the
// favourites' sort picker use it.

#include <QColor>
#include <QList>

class QAbstractButton;

namespace orvane::platform {

class SegmentedButtons {
public:
    SegmentedButtons() = delete;

    // `buttons` from left to right; the outer ones get the rounded ends.
    static void apply(const QList<QAbstractButton*>& buttons);

    static QColor trackFill() { return {255, 255, 255, 20}; }
    static QColor chosenFill() { return {0x63, 0x63, 0x66}; }
};

} // namespace orvane::platform
