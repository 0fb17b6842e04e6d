#pragma once
// A number written as printf's "%.Nf" writes it in the C locale: a point before the decimals and
// exact halves rounded to even, whatever the process locale. Used for the durations OrvaneBridge
// reports in summaries and diagnostics.

#include <QString>

namespace orvane::live {

class CDecimal {
public:
    CDecimal() = delete;

    static QString fixed(double value, int decimals);
};

} // namespace orvane::live
