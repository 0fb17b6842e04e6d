#pragma once
// A component registry for tests and benchmarks: the list a test fills, in enumeration order,
// and how many times it was enumerated.

#include "platform/ComponentRegistry.h"

#include <QStringView>
#include <atomic>

namespace orvane::platform {

class FakeComponentRegistry : public ComponentRegistry {
public:
    std::vector<Component> components() const override {
        ++enumerations;
        return entries;
    }

    // Appends a component registered under four-character code texts ("aufx", "Abcd", "Manu").
    void add(QStringView type, QStringView subtype, QStringView manufacturer, const QString& name);

    std::vector<Component> entries;
    mutable std::atomic<int> enumerations = 0;
};

} // namespace orvane::platform
