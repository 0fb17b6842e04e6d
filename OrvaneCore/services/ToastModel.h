#pragma once
// What the toast panel shows: a style and a message. Owned by ToastController and read by the
// panel's view, which redraws on each change signal.

#include "OrvaneCore/services/ToastStyle.h"

#include <QObject>
#include <QString>

namespace orvane {

class ToastModel : public QObject {
    Q_OBJECT
public:
    explicit ToastModel(QObject* parent = nullptr);

    ToastStyle style() const { return style_; }
    QString message() const { return message_; }

    // Each notifies only when the value changes.
    void setStyle(ToastStyle style);
    void setMessage(const QString& message);

signals:
    void styleChanged();
    void messageChanged();

private:
    ToastStyle style_ = ToastStyle::running;
    QString message_;
};

} // namespace orvane
