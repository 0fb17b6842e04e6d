// Entry point of every benchmark program: the French locale and the time zone the programs and
// the tests use, so that collation costs what it costs for the users. The views' benchmarks get
// a widget application on the offscreen platform. A benchmark that reports an error fails the
// program, so that one that no longer runs cannot pass unseen.

#ifdef ORVANE_BENCH_GUI
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include <QLocale>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

class FailureNotingReporter : public benchmark::ConsoleReporter {
public:
    // Coloured only on a terminal, as the library's own reporter is by default.
    FailureNotingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            failed_ = failed_ || run.error_occurred;
        ConsoleReporter::ReportRuns(runs);
    }

    bool failed() const { return failed_; }

private:
    bool failed_ = false;
};

} // namespace

int main(int argc, char** argv) {
    setenv("TZ", "Europe/Paris", 1);
    tzset();
#ifdef ORVANE_BENCH_GUI
    // The views are measured offscreen unless a platform is asked for.
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FailureNotingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}
