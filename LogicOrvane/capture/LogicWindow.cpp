/*
 * Turns an entry of the window list into the value the finder works with, and that value into the
 * text the journal shows. Widths and heights are cut to whole points, not rounded: 820.9 reads
 * 820.
 */
#include "LogicOrvane/capture/LogicWindow.h"

#include "family/French.h"

namespace orvane::logic {

LogicWindow LogicWindow::fromEntry(const WindowEntry& entry) {
    return LogicWindow{entry.number, entry.bounds, entry.layer, entry.title};
}

QString LogicWindow::summary() const {
    QString text = QStringLiteral("n°%1, %2×%3, niveau %4")
                       .arg(QString::number(id), QString::number(qint64(frame.width())),
                            QString::number(qint64(frame.height())), QString::number(layer));
    if (!title.isEmpty())
        text += QStringLiteral(", ") + French::quoted(title);
    return text;
}

} // namespace orvane::logic
