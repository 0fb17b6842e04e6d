/*
 * Runs a correction and reports its outcome, rebuilding the library only after it succeeds.
 */
#include "OrvaneCore/layouts/MaintenanceCorrection.h"

#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/matching/FormatLinkStore.h"

namespace orvane {

bool MaintenanceCorrection::apply(InsertionCenter& journal, PluginLibrary& library, const QString& refusalLead,
                                  bool detailLines, const std::function<QString()>& correct) {
    QString sentence;
    // The correction runs before anything is reported. Only MergeError is treated as a refusal;
    // another exception passes to the caller with nothing logged, shown or rebuilt.
    try {
        sentence = correct();
    } catch (const FormatLinkStore::MergeError& error) {
        journal.showToast(ToastStyle::error, refusalLead + error.description());
        return false;
    }
    journal.log(LogLevel::success, sentence);
    journal.showToast(ToastStyle::success, sentence);
    library.rebuild(detailLines);
    return true;
}

} // namespace orvane
