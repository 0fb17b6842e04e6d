/*
 * Keeps one JSON record per bundle identifier and announces changes. `write` stamps the record
 * with the clock, writes the file and then posts the notification with the identifier; the content
 * itself is fetched through `read` or `activeRecord`. A bad name or a malformed field gives no
 * record, not a partial one. Nothing here deletes a file when its process ends, which is why
 * `activeRecord` also compares the process number.
 */
#include "family/CaptureActivity.h"

#include "family/OrvaneFamily.h"
#include "platform/AtomicFile.h"
#include "platform/LimitedFile.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace orvane::family {

namespace {

// The limit passed when reading a record, 65,536 bytes; a record with a short label needs only a
// small part of it.
constexpr qint64 maxRecordBytes = 64 * 1024;

// An internet date-time: whole seconds, then "Z" or a numeric offset.
std::optional<QDateTime> parseInternetDate(const QString& text) {
    // The pattern settles the shape and refuses fractions of a second; QDateTime then checks that
    // the date exists, so month 13 passes here and fails below.
    static const QRegularExpression pattern(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    // The conversion can change the year: 23:30 on the last day of 9999 at offset -01:00 falls in
    // the year 10000.
    const QDateTime date = QDateTime::fromString(text, Qt::ISODate).toUTC();
    // Past the years 1 to 9999 once in UTC, the date could not be written back.
    if (!date.isValid() || date.date().year() < 1 || date.date().year() > 9999)
        return std::nullopt;
    return date;
}

// The identifier becomes part of a path, so a slash, as in "../x", would place the file outside
// the folder.
bool isPlainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace

// The notifications and the clock are held by reference and must outlive this object; the folder
// path is copied, so later changes to `paths` have no effect.
CaptureActivity::CaptureActivity(platform::DistributedNotifications& notifications, platform::Clock& clock,
                                 const platform::AppPaths& paths)
    : notifications_(notifications), clock_(clock), applicationSupport_(paths.applicationSupport) {}

QString CaptureActivity::notificationName() {
    static const QString name = OrvaneFamily::vendorPrefix + QStringLiteral(".Orvane.captureChanged");
    return name;
}

QUrl CaptureActivity::folderURL() const {
    return QUrl::fromLocalFile(applicationSupport_ + QStringLiteral("/OrvaneShared/Activite"));
}

std::optional<QUrl> CaptureActivity::fileURL(const QString& bundleIdentifier) const {
    if (!isPlainName(bundleIdentifier))
        return std::nullopt;
    return QUrl::fromLocalFile(folderURL().toLocalFile() + QLatin1Char('/') + bundleIdentifier +
                               QStringLiteral(".json"));
}

void CaptureActivity::write(bool captureRunning, const std::optional<QString>& label, const QString& bundleIdentifier,
                            qint32 pid) const {
    if (bundleIdentifier.isEmpty())
        return;
    // Cut to whole seconds because the file keeps no fraction; the date read back then equals the
    // one written.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(clock_.date().toSecsSinceEpoch(), Qt::UTC);
    const CaptureActivityRecord record{pid, captureRunning, label, now};
    // Comes before the file and the notification, so when it throws, neither happens.
    platform::AppPaths::writable(applicationSupport_, "applicationSupport");
    const auto file = fileURL(bundleIdentifier);
    // An identifier that is no plain name, or a folder that cannot be made, skips the file only.
    if (file && QDir().mkpath(folderURL().toLocalFile())) {
        platform::AtomicFile::removeStaleTemporaries(folderURL().toLocalFile());
        platform::AtomicFile::write(file->toLocalFile(), encode(record));
    }
    // Posted last, so that a receiver that reads at once finds the new record.
    notifications_.post(notificationName(), bundleIdentifier);
}

std::optional<CaptureActivityRecord> CaptureActivity::read(const QString& bundleIdentifier) const {
    const auto file = fileURL(bundleIdentifier);
    if (!file)
        return std::nullopt;
    const auto bytes = platform::LimitedFile::read(file->toLocalFile(), maxRecordBytes);
    return bytes ? decode(*bytes) : std::nullopt;
}

std::optional<CaptureActivityRecord> CaptureActivity::activeRecord(const QString& bundleIdentifier, qint32 pid) const {
    auto record = read(bundleIdentifier);
    // A process that ended during a capture can leave captureRunning true in its file; the process
    // number tells that record from one of a later run.
    if (!record || record->pid != pid || !record->captureRunning)
        return std::nullopt;
    return record;
}

QByteArray CaptureActivity::encode(const CaptureActivityRecord& record) {
    QJsonObject object; // QJsonObject keeps its keys sorted
    object.insert(QStringLiteral("captureRunning"), record.captureRunning);
    if (record.label)
        object.insert(QStringLiteral("label"), *record.label);
    object.insert(QStringLiteral("pid"), record.pid);
    object.insert(QStringLiteral("updated"), record.updated.toUTC().toString(Qt::ISODate));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<CaptureActivityRecord> CaptureActivity::decode(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    const QJsonValue pid = object.value(QStringLiteral("pid"));
    const double number = pid.toDouble();
    if (!pid.isDouble() || std::trunc(number) != number || number < std::numeric_limits<qint32>::min() ||
        number > std::numeric_limits<qint32>::max())
        return std::nullopt;

    const QJsonValue running = object.value(QStringLiteral("captureRunning"));
    if (!running.isBool())
        return std::nullopt;

    const QJsonValue label = object.value(QStringLiteral("label"));
    // A null label reads like an absent one; any other type but text rejects the whole record.
    if (!label.isUndefined() && !label.isNull() && !label.isString())
        return std::nullopt;

    // Unlike the label, the date is required.
    const QJsonValue updatedValue = object.value(QStringLiteral("updated"));
    const auto updated = updatedValue.isString() ? parseInternetDate(updatedValue.toString()) : std::nullopt;
    if (!updated)
        return std::nullopt;

    return CaptureActivityRecord{qint32(number), running.toBool(),
                                 label.isString() ? std::optional<QString>(label.toString()) : std::nullopt, *updated};
}

} // namespace orvane::family
