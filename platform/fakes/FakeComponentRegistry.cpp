/*
 * Turns code texts into numeric descriptions and appends them in call order; a text that yields no
 * code is entered as 0, not rejected.
 */
#include "platform/fakes/FakeComponentRegistry.h"

#include "platform/text/MacRomanEncoding.h"

namespace orvane::platform {

void FakeComponentRegistry::add(QStringView type, QStringView subtype, QStringView manufacturer, const QString& name) {
    const auto code = [](QStringView text) { return MacRomanEncoding::fourCharCode(text).value_or(0); };
    entries.push_back({Description{code(type), code(subtype), code(manufacturer)}, name});
}

} // namespace orvane::platform
