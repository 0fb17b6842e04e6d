#include "OrvaneCore/library/HiddenItemsReason.h"

namespace orvane {

QString HiddenItemsReason::label() const {
    switch (kind) {
    case Kind::type:
        return QString::fromUtf8("Type « ") + hiddenType.label() + QString::fromUtf8(" » masqué");
    case Kind::manufacturer:
        return QString::fromUtf8("Fabricant « ") + manufacturerName + QString::fromUtf8(" » masqué");
    case Kind::plugin:
        return QString::fromUtf8("Plugin masqué");
    case Kind::uadProfile:
        return QString::fromUtf8("Masqué par le profil UAD (licence non autorisée)");
    }
    Q_UNREACHABLE();
}

} // namespace orvane
