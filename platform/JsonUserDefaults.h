#pragma once
// The user defaults of one program domain on disk: a JSON file under
// $XDG_CONFIG_HOME/Orvane/, rewritten whole (temporary file, then rename) on every change.
// A file that cannot be understood is renamed aside and never overwritten.

#include "platform/UserDefaults.h"

namespace orvane::platform {

class JsonUserDefaults : public UserDefaults {
public:
    explicit JsonUserDefaults(const QString& path);

    static QString pathForDomain(const QString& domain);
    const QString& path() const { return path_; }
    // Where an unreadable file was set aside at load, if it was.
    const QString& setAsidePath() const { return setAsidePath_; }

    static QByteArray encode(const QVariantMap& values);
    static std::optional<QVariantMap> decode(const QByteArray& bytes);

protected:
    void persist(const QVariantMap& values) override;

private:
    QString path_;
    QString setAsidePath_;
    // An unreadable file that could not be set aside is never overwritten: changes stay in memory.
    bool keepsFile_ = false;
};

} // namespace orvane::platform
