#pragma once
// The look and the lifetime of a toast: an operation under way, or its outcome.
// Its symbol, colour and hide delay are ToastController's (`ToastController::Style`).

namespace orvane {

enum class ToastStyle { running, success, warning, error };

} // namespace orvane
