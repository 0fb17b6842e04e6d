#pragma once
// Writes application bundles for tests and simulators: `Name.app/Contents/Info.plist` made with
// libplist, in XML or binary form, from a dictionary of strings, booleans, numbers, dates, data,
// lists and dictionaries; or in the old-style text form, where numbers, booleans (1 and 0) and
// dates are written as their text.

#include <QByteArray>
#include <QString>
#include <QVariantMap>

namespace orvane::platform {

class BundleFixture {
public:
    enum class Format { xml, binary, openStep };

    static QByteArray propertyList(const QVariantMap& dictionary, Format format = Format::xml);
    // Creates the bundle folder and its Info.plist; false when either cannot be written.
    static bool write(const QString& bundlePath, const QVariantMap& info, Format format = Format::xml);
    // The usual keys of an application's Info.plist; an empty version or build is left out.
    static QVariantMap info(const QString& bundleIdentifier, const QString& version = {}, const QString& build = {});
};

} // namespace orvane::platform
