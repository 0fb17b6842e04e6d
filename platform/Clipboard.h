#pragma once
// The desktop's general clipboard (NSPasteboard on macOS), for "copy" menu items: the text given
// replaces whatever the clipboard held. The shared one is the application's QClipboard; tests
// use FakeClipboard.

#include <QString>
#include <memory>

namespace orvane::platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Clears the clipboard, then puts `text` on it as plain text. Main thread.
    virtual void setText(const QString& text);

    static Clipboard& shared();
    static std::unique_ptr<Clipboard> makeShared();
};

} // namespace orvane::platform
