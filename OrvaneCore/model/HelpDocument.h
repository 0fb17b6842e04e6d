#pragma once
// The two PDF guides that ship inside the application, and the way to them: opened in the
// user's PDF viewer, or an alert naming the file to copy back from the disk image when the
// guide is missing. The Help menu, the library's help button and the DAW warnings open them.
// Holds like an enumeration: `HelpDocument::installGuide`.

#include <QHashFunctions>
#include <QString>
#include <QUrl>
#include <array>
#include <cstdint>
#include <optional>

namespace orvane {

class HelpDocument {
public:
    enum Value : std::uint8_t { userGuide, installGuide };
    static constexpr std::array<Value, 2> allCases = {userGuide, installGuide};

    constexpr HelpDocument(Value value = userGuide) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The guide's resource inside the application is title() + ".pdf".
    QString title() const;
    // The name the same guide has on the disk image, next to the application.
    QString fileName() const;

    // The guide in the application's resource folder "Aide", else at the resources' top level.
    std::optional<QUrl> url() const;
    // Main thread. Opens a readable guide with the workspace, else shows the missing-file alert.
    void open() const;
    void showMissingAlert() const;

private:
    Value value_;
};

inline size_t qHash(HelpDocument document, size_t seed = 0) {
    return ::qHash(int(HelpDocument::Value(document)), seed);
}

} // namespace orvane
