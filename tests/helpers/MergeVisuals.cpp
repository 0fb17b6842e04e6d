// A merge of the pictures in a process of its own, for tests that kill it midway: plans and runs
// the merge over the Application Support its first argument names, writing a line "done total"
// as each key is merged, and "fin" once the run returned.

#include "OrvaneCore/visuals/VisualMergeEngine.h"
#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"
#include "platform/SystemClock.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    orvane::platform::AppPaths paths;
    paths.applicationSupport = QString::fromLocal8Bit(argv[1]);
    paths.home = paths.applicationSupport;
    orvane::platform::SharedInstance<orvane::platform::AppPaths>::Scope scope{paths};
    orvane::platform::SystemClock clock;
    const orvane::VisualMergeEngine::Plan plan = orvane::VisualMergeEngine::plan();
    orvane::VisualMergeEngine::run(plan.sources, plan.summaries, {}, QStringLiteral("LogicOrvane"), clock,
                                   [](int done, int total) {
                                       std::printf("%d %d\n", done, total);
                                       std::fflush(stdout);
                                   });
    std::puts("fin");
    return 0;
}
