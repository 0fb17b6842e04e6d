/*
 * Finds plug-in bundles by suffix below a list of root folders. roots() builds the system and user
 * paths, and bundles() runs the recursive walk() over them in the given order, collecting into one
 * list. Later roots therefore come last, which matters to readers that let a later entry replace
 * an earlier one.
 */
#include "AbletonOrvane/driver/VSTBundleFolders.h"

#include <QFile>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace orvane::live {

namespace {

namespace fs = std::filesystem;

// Deeper plug-in folders than this are not walked (a loop of bind mounts must not hang a rebuild).
constexpr int maxDepth = 24;

// `inner` is shared by the whole recursion and always names the folders from the root down to
// `folder`.
void walk(const fs::path& folder, QStringList& inner, const std::string& suffix, int depth,
          std::vector<VSTBundleFolders::Found>& found) {
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    // The error code replaces exceptions: a missing or unreadable folder ends its own listing and
    // the walk goes on.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.front() == '.')
            continue;
        // Tested before the folder check, so a matching entry is recorded and never entered, even
        // when it is a link. "Foo.vst3" does not end in ".vst".
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            found.push_back({QFile::decodeName(entry.path().c_str()), inner});
            continue;
        }
        if (depth >= maxDepth || entry.is_symlink(error) || !entry.is_directory(error))
            continue;
        inner << QFile::decodeName(name.c_str());
        walk(entry.path(), inner, suffix, depth + 1, found);
        // Undoes the push above, so the next sibling starts from the same list.
        inner.removeLast();
    }
}

} // namespace

QStringList VSTBundleFolders::roots(const platform::AppPaths& paths, const QString& folder) {
    return {paths.system(QStringLiteral("/Library/Audio/Plug-Ins/") + folder),
            paths.inHome(QStringLiteral("Library/Audio/Plug-Ins/") + folder)};
}

std::vector<VSTBundleFolders::Found> VSTBundleFolders::bundles(const QStringList& roots, const QString& extension) {
    std::vector<Found> found;
    const std::string suffix = QFile::encodeName(QLatin1Char('.') + extension).toStdString();
    for (const QString& root : roots) {
        QStringList inner;
        walk(fs::path(QFile::encodeName(root).toStdString()), inner, suffix, 0, found);
    }
    return found;
}

} // namespace orvane::live
