#pragma once
// A plug-in window's picture for the benchmarks that store, load or show pictures: a gradient
// with some detail, encoded as PNG, so that decoding and scaling cost what a capture costs.

#include <QByteArray>

namespace orvane::bench {

// 1,200 × 800 pixels.
QByteArray windowPicture();

} // namespace orvane::bench
