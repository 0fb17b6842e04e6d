#pragma once
// The user defaults of one program domain on disk: a JSON file under
// $XDG_CONFIG_HOME/Orvane/, rewritten whole (temporary file, then rename) on every change.
// A file that cannot be understood is renamed aside and never overwritten; a value that cannot be
// read is left out and the others kept. A value that would not read back is refused when set.
// A store with no file yet may start from the values of another program's file, left as it is.

#include "platform/UserDefaults.h"

namespace orvane::platform {

class JsonUserDefaults : public UserDefaults {
public:
    // With no file at `path`, the values of a readable file at `seedPath` are taken and written
    // to `path` at once, so they are taken only once.
    explicit JsonUserDefaults(const QString& path, const QString& seedPath = {});

    static QString pathForDomain(const QString& domain);
    const QString& path() const { return path_; }
    // Where an unreadable file was set aside at load, if it was.
    const QString& setAsidePath() const { return setAsidePath_; }

    // The file's text. Values that would not read back (dates outside the years 1 to 9999 in UTC,
    // collections nested too deep) are left out, counted in `dropped`.
    static QByteArray encode(const QVariantMap& values, qsizetype* dropped = nullptr);
    // None when the text is not a JSON object; values that cannot be read, at any level, are
    // left out and counted in `dropped`.
    static std::optional<QVariantMap> decode(const QByteArray& bytes, qsizetype* dropped = nullptr);

protected:
    // What encode() writes whole.
    bool keeps(const QVariant& stored) const override;
    void persist(const QVariantMap& values) override;

private:
    QString path_;
    QString setAsidePath_;
    // An unreadable file that could not be set aside is never overwritten: changes stay in memory.
    bool keepsFile_ = false;
};

} // namespace orvane::platform
