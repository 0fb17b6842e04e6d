/*
 * The constructor takes the write permission away and, for root, the effective identity too; two
 * flags record what was done. lift() undoes just that and clears them, so the destructor does
 * nothing more after an early lift().
 */
#include "platform/fakes/RefusedFolder.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace orvane::platform {

namespace {

constexpr uid_t nobody = 65534;

} // namespace

RefusedFolder::RefusedFolder(const QString& folder) : folder_(folder) {
    if (::chmod(QFile::encodeName(folder_).constData(), 0555) != 0)
        return;
    active_ = true;
    if (::geteuid() != 0)
        return;
    // The group goes first: once the user is no longer root, it may not change the group.
    if (::setegid(nobody) == 0 && ::seteuid(nobody) == 0) {
        droppedRoot_ = true;
        return;
    }
    // The group may have changed although the user did not. droppedRoot_ is still false, so lift()
    // restores the folder's mode alone.
    [[maybe_unused]] const int group = ::setegid(0);
    lift();
}

RefusedFolder::~RefusedFolder() {
    lift();
}

void RefusedFolder::lift() {
    if (droppedRoot_) {
        // The user first: only root may change the group back.
        [[maybe_unused]] const int user = ::seteuid(0);
        [[maybe_unused]] const int group = ::setegid(0);
        droppedRoot_ = false;
    }
    if (active_)
        ::chmod(QFile::encodeName(folder_).constData(), 0755);
    active_ = false;
}

} // namespace orvane::platform
