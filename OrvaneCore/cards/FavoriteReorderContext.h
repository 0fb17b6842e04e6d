#pragma once
// Which favourite order the shown families belong to and in which order they are shown, handed
// by the library window to every order-arrow pair below it. Carries each family's position so
// that drawing a list of arrows stays linear.

#include "OrvaneCore/favorites/FavoriteOrderScope.h"
#include "OrvaneCore/model/PluginFamily.h"

#include <QHash>
#include <QList>
#include <optional>

namespace orvane {

class FavoriteReorderContext {
public:
    // `families` as displayed.
    FavoriteReorderContext(const FavoriteOrderScope& scope, const QList<PluginFamily>& families);

    const FavoriteOrderScope& scope() const { return scope_; }
    const QList<PluginFamily>& families() const { return families_; }

    // The position of the first family with that id.
    std::optional<int> index(const QString& familyID) const;

    bool operator==(const FavoriteReorderContext& other) const {
        return scope_ == other.scope_ && families_ == other.families_;
    }

private:
    FavoriteOrderScope scope_;
    QList<PluginFamily> families_;
    QHash<QString, int> indexByID_;
};

} // namespace orvane
