/*
 * Writes text through QGuiApplication's clipboard, so the application object must exist before
 * setText() runs. makeShared() builds this class itself as the real implementation.
 */
#include "platform/Clipboard.h"

#include "platform/SharedInstance.h"

#include <QClipboard>
#include <QGuiApplication>

namespace orvane::platform {

void Clipboard::setText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

Clipboard& Clipboard::shared() {
    return SharedInstance<Clipboard>::get();
}

std::unique_ptr<Clipboard> Clipboard::makeShared() {
    return std::make_unique<Clipboard>();
}

} // namespace orvane::platform
