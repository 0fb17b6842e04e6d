#pragma once
// The Hub's login item on Linux: a Desktop Entry in $XDG_CONFIG_HOME/autostart that starts the
// program with "--login-item". Enabled while our entry exists, is not hidden and names a program
// that exists; "not found" once that program is gone.

#include "platform/LoginItemService.h"
#include "platform/Workspace.h"

#include <QString>

namespace orvane::platform {

class XdgAutostartLoginItem : public LoginItemService {
public:
    // `autostartFolder` holds `<identifier>.desktop`; `executable` is the program to start.
    XdgAutostartLoginItem(QString autostartFolder, QString identifier, QString name, QString executable,
                          Workspace& workspace = Workspace::shared());

    LoginItemStatus status() const override;
    std::optional<FileWriteError> registerItem() override;
    std::optional<FileWriteError> unregisterItem() override;
    void openSystemSettings() override;

    QString entryPath() const;
    // $XDG_CONFIG_HOME/autostart, by default ~/.config/autostart.
    static QString defaultFolder();
    // One argument of Exec, quoted by the Desktop Entry rules when it needs it.
    static QString quotedArgument(const QString& argument);
    // The program of an Exec value: its first argument, unquoted.
    static QString programOf(const QString& exec);

private:
    QString folder_;
    QString identifier_;
    QString name_;
    QString executable_;
    Workspace& workspace_;
};

} // namespace orvane::platform
