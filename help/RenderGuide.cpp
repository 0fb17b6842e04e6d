// Build tool of the application bundles: renders a help guide from Markdown to an A4 PDF, and
// draws the application's icon, both offscreen.
//   orvane_render_guide pdf <guide.md> <guide.pdf> <app name>
//   orvane_render_guide icon <icon.png> <letter>

#include <QFile>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>
#include <cstdlib>

namespace {

// Returns the exit status 1, so that callers can report and leave in one statement.
int fail(const QString& message) {
    std::fprintf(stderr, "orvane_render_guide: %s\n", qPrintable(message));
    return 1;
}

int renderPdf(const QString& source, const QString& target, const QString& appName) {
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(source));
    QString markdown = QString::fromUtf8(file.readAll());
    // Replaced before the Markdown is parsed, so markup characters in the name would take effect
    // as markup.
    markdown.replace(QStringLiteral("%APP%"), appName);

    QPdfWriter writer(target);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // QTextDocument::print adds margins of 2 cm of its own.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setTitle(appName);
    writer.setCreator(QStringLiteral("Orvane"));

    QTextDocument document;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    document.setDefaultStyleSheet(
        QStringLiteral("h1 { color: #0a5cc2; } h2 { color: #0a5cc2; } code { color: #333; }"));
    document.setMarkdown(markdown);
    document.print(&writer);
    // print() returns no status, so the result rests on whether the target exists afterwards.
    return QFile::exists(target) ? 0 : fail(QStringLiteral("cannot write %1").arg(target));
}

int renderIcon(const QString& target, const QString& letter) {
    const int size = 512;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; clearing them also keeps the area outside the rounded
    // square transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath square;
    // Inset by 24 on each side: 512 - 48 leaves a square of 464.
    square.addRoundedRect(QRectF(24, 24, size - 48, size - 48), 100, 100);
    QLinearGradient gradient(0, 0, 0, size);
    gradient.setColorAt(0, QColor(0x2f, 0x8c, 0xff));
    gradient.setColorAt(1, QColor(0x5b, 0x2e, 0xd6));
    painter.fillPath(square, gradient);

    // A row of three faders: the mixer whose slots the programs fill.
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        // Centres at 150, 256 and 362, so the middle fader stands on the icon's own centre line.
        const qreal x = 150 + i * 106;
        painter.setBrush(QColor(255, 255, 255, 80));
        painter.drawRoundedRect(QRectF(x - 9, 110, 18, 230), 9, 9);
        painter.setBrush(Qt::white);
        // Fixed but uneven heights: i * 97 modulo 150 is 0, 97 and 44, which puts the knobs' tops
        // at 130, 227 and 174. The remainder stays below 150, so a knob, 40 high, ends above the
        // track's foot at 340.
        const qreal knob = 130 + ((i * 97) % 150);
        painter.drawRoundedRect(QRectF(x - 34, knob, 68, 40), 12, 12);
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(110);
    painter.setFont(font);
    // Text is drawn with the pen, which was switched off for the faders.
    painter.setPen(Qt::white);
    painter.drawText(QRectF(size - 190, size - 180, 140, 140), Qt::AlignCenter, letter);
    painter.end();
    return image.save(target, "PNG") ? 0 : fail(QStringLiteral("cannot write %1").arg(target));
}

} // namespace

int main(int argc, char** argv) {
    // Set before the application object exists, because Qt picks its platform plugin while
    // constructing it. A value already in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // args[0] is the program, so 5 means the mode and three values.
    if (args.size() == 5 && args[1] == QLatin1String("pdf"))
        return renderPdf(args[2], args[3], args[4]);
    if (args.size() == 4 && args[1] == QLatin1String("icon"))
        return renderIcon(args[2], args[3]);
    return fail(QStringLiteral("usage: pdf <guide.md> <guide.pdf> <app name> | icon <icon.png> <letter>"));
}
