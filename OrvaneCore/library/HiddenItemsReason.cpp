/*
 * Turns a hiding cause into its French label, quoting the type's label or the manufacturer's name
 * where there is one; each Kind returns inside the switch, so execution cannot pass it.
 */
#include "OrvaneCore/library/HiddenItemsReason.h"
#include "family/French.h"

namespace orvane {

QString HiddenItemsReason::label() const {
    switch (kind) {
    case Kind::type:
        return QStringLiteral("Type %1 masqué").arg(French::quoted(hiddenType.label()));
    case Kind::manufacturer:
        return QStringLiteral("Fabricant %1 masqué").arg(French::quoted(manufacturerName));
    case Kind::plugin:
        return QString::fromUtf8("Plugin masqué");
    case Kind::uadProfile:
        return QString::fromUtf8("Masqué par le profil UAD (licence non autorisée)");
    }
    Q_UNREACHABLE();
}

} // namespace orvane
