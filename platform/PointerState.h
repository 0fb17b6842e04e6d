#pragma once
// The pointer as the whole desktop sees it: where it is and which mouse buttons and modifier keys
// are held, read afresh at each sample. The favourites wheel polls it while shown, standing in
// for a global event monitor; QtPointerState reads X11, tests script samples with a fake.

#include <QPoint>
#include <Qt>
#include <memory>

namespace orvane::platform {

class PointerState {
public:
    struct Sample {
        QPoint position{}; // global, y downwards
        Qt::MouseButtons buttons{};
        Qt::KeyboardModifiers modifiers{};

        bool operator==(const Sample&) const = default;
    };

    virtual ~PointerState() = default;
    virtual Sample sample() const = 0;

    static PointerState& shared();
    static std::unique_ptr<PointerState> makeShared();
};

} // namespace orvane::platform
