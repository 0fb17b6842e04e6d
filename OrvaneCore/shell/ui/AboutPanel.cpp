/*
 * Builds a fixed-width dialog whose column of labels is filled once, in the constructor, from the
 * application's name and its bundle. Later calls only show the panel or read the version label
 * back.
 */
#include "OrvaneCore/shell/ui/AboutPanel.h"

#include "OrvaneCore/model/Orvane.h"
#include "platform/MainBundle.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace orvane {

namespace {

QLabel* centred(const QString& text) {
    auto* label = new QLabel(text);
    // Plain text shows a `<` or `&` in a name as it is, instead of reading it as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QPixmap bundleIcon(const platform::MainBundle& bundle) {
    // "App.icns" is looked up as "App" and "icns", "App" as "App" and "png", "my.app.png" as
    // "my.app" and "png". A missing key goes through the same lookup with an empty name.
    const QString file = bundle.bundle.string(QStringLiteral("CFBundleIconFile")).value_or(QString());
    const QFileInfo name(file);
    const QString suffix = name.suffix().isEmpty() ? QStringLiteral("png") : name.suffix();
    if (const auto path = bundle.resourcePath(name.completeBaseName(), suffix))
        return QPixmap(*path);
    // Reached when the bundle has no such resource, not when the file it names cannot be read as
    // an image.
    return QApplication::windowIcon().pixmap(128, 128);
}

} // namespace

AboutPanel::AboutPanel(QWidget* parent) : QDialog(parent) {
    const platform::MainBundle& bundle = platform::MainBundle::shared();
    const QString name = Orvane::appName();
    setObjectName(QStringLiteral("about"));
    setWindowTitle(name);
    setFixedWidth(320);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(8);

    auto* icon = new QLabel;
    const QPixmap picture = bundleIcon(bundle);
    // A null picture leaves the label empty, as Qt warns when a null pixmap is scaled.
    if (!picture.isNull())
        icon->setPixmap(picture.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);

    QLabel* title = centred(name);
    QFont bold = title->font();
    bold.setBold(true);
    // Relative to the label's own font: 12 points become 15 here, and 10.2 for the two small lines
    // below.
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    title->setFont(bold);
    layout->addWidget(title);

    version_ = centred(versionLine(bundle.bundle.string(QStringLiteral("CFBundleShortVersionString")).value_or(""),
                                   bundle.bundle.string(QStringLiteral("CFBundleVersion")).value_or("")));
    layout->addWidget(version_);
    layout->addSpacing(8);

    QLabel* credits = centred(AboutPanel::credits());
    credits->setObjectName(QStringLiteral("credits"));
    QFont small = credits->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    credits->setFont(small);
    QPalette secondary = credits->palette();
    // The colour is read once from the panel's palette, and the notice reuses it with the small
    // font.
    secondary.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    credits->setPalette(secondary);
    layout->addWidget(credits);

    QLabel* notice = centred(AboutPanel::notice());
    notice->setFont(small);
    notice->setPalette(secondary);
    layout->addWidget(notice);
}

// A build without a version also gives an empty line. The two-argument arg() fills both places in
// one pass, so a "%2" inside the version would stay as text.
QString AboutPanel::versionLine(const QString& version, const QString& build) {
    if (version.isEmpty())
        return {};
    if (build.isEmpty())
        return QStringLiteral("Version %1").arg(version);
    return QStringLiteral("Version %1 (%2)").arg(version, build);
}

QString AboutPanel::credits() {
    return QString::fromUtf8("Conçu et développé par l'équipe Orvane.");
}

QString AboutPanel::notice() {
    return QString::fromUtf8("© 2026 Orvane. Les noms des DAW et des plugins appartiennent à leurs éditeurs.");
}

void AboutPanel::present() {
    // show() does nothing for a panel already visible behind another window, hence the two calls
    // after it.
    show();
    raise();
    activateWindow();
}

QString AboutPanel::versionText() const {
    return version_->text();
}

} // namespace orvane
