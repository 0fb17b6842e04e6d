#pragma once
// One of the program's own windows as the window capture sees it: its number on screen and a
// drawing of its content made in process. The capture's host window implements it with its
// widgets; the core never includes QtWidgets.

#include <QImage>
#include <QtGlobal>
#include <optional>

namespace orvane {

class CapturableWindow {
public:
    virtual ~CapturableWindow() = default;

    virtual quint32 windowNumber() const = 0;
    // The content drawn at the window's pixel size (its device pixel ratio set); none when the
    // window has no content; a null image when the drawing could not be made.
    virtual std::optional<QImage> renderContent() const = 0;
};

} // namespace orvane
