/*
 * Stores the toast's style and message, each before its signal goes out, so that a slot reading
 * the model finds the new value.
 */
#include "OrvaneCore/services/ToastModel.h"

namespace orvane {

ToastModel::ToastModel(QObject* parent) : QObject(parent) {}

void ToastModel::setStyle(ToastStyle style) {
    if (style_ == style)
        return;
    style_ = style;
    emit styleChanged();
}

void ToastModel::setMessage(const QString& message) {
    if (message_ == message)
        return;
    message_ = message;
    emit messageChanged();
}

} // namespace orvane
