#pragma once
// A clipboard for tests: every text put on it, in order.

#include "platform/Clipboard.h"

#include <QStringList>

namespace orvane::platform {

class FakeClipboard : public Clipboard {
public:
    void setText(const QString& text) override { texts.append(text); }

    QStringList texts;
};

} // namespace orvane::platform
