/*
 * Collects the findings of the checks in one list: the scene variants look up where an event
 * stands in its source and hand over to the plain ones, which append, and the counts are worked
 * out from the list on demand.
 */
#include "Lint.h"

#include <algorithm>
#include <tuple>

namespace lint {

void Report::error(const std::string& file, int event, const SourcePosition& at, const std::string& message) {
    _findings.push_back({Severity::ERROR, file, at.line, at.column, event, message});
}

void Report::warning(const std::string& file, int event, const SourcePosition& at, const std::string& message) {
    _findings.push_back({Severity::WARNING, file, at.line, at.column, event, message});
}

void Report::eventError(const SceneScript& scene, int event, const std::string& message) {
    error(scene.file, event, scene.source.eventPosition(static_cast<size_t>(event)), message);
}

// The index is cast to an unsigned type for the lookup, so it must not be negative; a finding
// about a whole file goes through warning or error with event -1.
void Report::eventWarning(const SceneScript& scene, int event, const std::string& message) {
    warning(scene.file, event, scene.source.eventPosition(static_cast<size_t>(event)), message);
}

int Report::errorCount() const {
    return static_cast<int>(
        std::count_if(_findings.begin(), _findings.end(), [](const Finding& f) { return f.severity == Severity::ERROR; }));
}

// Whatever is not an error counts as a warning.
int Report::warningCount() const { return static_cast<int>(_findings.size()) - errorCount(); }

// Stable, so findings with equal file, line, column and event keep the order in which they were
// reported; severity plays no part.
void Report::sort() {
    std::stable_sort(_findings.begin(), _findings.end(), [](const Finding& a, const Finding& b) {
        return std::tie(a.file, a.line, a.column, a.event) < std::tie(b.file, b.line, b.column, b.event);
    });
}

} // namespace lint
