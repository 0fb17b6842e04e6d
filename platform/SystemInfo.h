#pragma once
// What the running operating system says of itself: the macOS version and the system's Privacy &
// Security settings extension (neither exists on Linux), and the Linux distribution's name and
// version. The Accessibility permission and the exported reports' headers read it.

#include <QString>
#include <QVersionNumber>
#include <memory>
#include <optional>

namespace orvane::platform {

class SystemInfo {
public:
    virtual ~SystemInfo() = default;

    // None on any system other than macOS.
    virtual std::optional<QVersionNumber> macOSVersion() const = 0;
    // The bundle of the system's Privacy & Security settings extension; none where there is none.
    virtual std::optional<QString> privacySettingsExtensionPath() const = 0;
    // The distribution as its os-release file names it ("Debian GNU/Linux 12 (bookworm)", "12");
    // empty when unknown.
    virtual QString distributionName() const = 0;
    virtual QString distributionVersion() const = 0;
    // The system as the exported reports name it: the pretty name, with the version when the
    // name lacks it; "?" when nothing is known.
    QString description() const;

    static SystemInfo& shared();
    static std::unique_ptr<SystemInfo> makeShared();
};

} // namespace orvane::platform
