#pragma once
// The environment in which tests run one of our real programs offscreen: a home, a private
// runtime folder and a system root of its own under `dir`, and no screenshot folder.

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace orvane::testing {

inline QProcessEnvironment isolatedProgramEnvironment(const QTemporaryDir& dir) {
    QDir().mkpath(dir.filePath("run"));
    QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", dir.filePath("home"));
    environment.insert("XDG_CONFIG_HOME", dir.filePath("home/.config"));
    environment.insert("XDG_DATA_HOME", dir.filePath("home/.local/share"));
    environment.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
    environment.insert("ORVANE_SYSTEM_ROOT", dir.filePath("root"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.remove("ORVANE_SHOTS_DIR");
    return environment;
}

} // namespace orvane::testing
