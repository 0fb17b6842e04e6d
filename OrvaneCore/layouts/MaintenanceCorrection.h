#pragma once
// How a maintenance panel reports the correction the user confirmed: its sentence goes to the
// journal at success level and to a success toast, then the library is rebuilt; a refusal is
// only an error toast, and nothing else changes. Used by the format merge and alias panels.

#include <QString>
#include <functional>

namespace orvane {

class InsertionCenter;
class PluginLibrary;

class MaintenanceCorrection {
public:
    // `correct` answers the sentence or throws FormatLinkStore::MergeError, whose description
    // follows `refusalLead` in the toast. `detailLines`: the rebuild's own journal lines. Answers
    // whether the correction was made.
    static bool apply(InsertionCenter& journal, PluginLibrary& library, const QString& refusalLead, bool detailLines,
                      const std::function<QString()>& correct);
};

} // namespace orvane
