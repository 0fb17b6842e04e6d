#include "OrvaneCore/model/StripCleanup.h"

namespace orvane {

namespace {

struct Wording {
    const char* title;
    const char* shortTitle;
    const char* symbolName;
};

constexpr std::array<Wording, StripCleanup::allCases.size()> wordings = {{
    {"Vider tous les effets audio", "Vider les effets", "slider.vertical.3"},
    {"Retirer l'instrument", "Retirer l'instrument", "pianokeys"},
    {"Tout vider sur la piste", "Tout vider", "xmark.bin"},
}};

} // namespace

QString StripCleanup::title() const {
    return QString::fromUtf8(wordings[value_].title);
}

QString StripCleanup::shortTitle() const {
    return QString::fromUtf8(wordings[value_].shortTitle);
}

QString StripCleanup::symbolName() const {
    return QString::fromLatin1(wordings[value_].symbolName);
}

} // namespace orvane
