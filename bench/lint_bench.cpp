// velquor-lint over the whole sample game, as an author runs it: one process
// that reads every script, data file and layout and prints its JSON report.

#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The tool lies in the build folder, one up from this benchmark.
std::string lintTool() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : (self.parent_path().parent_path() / "velquor-lint").string();
}

void BM_LintSampleGame(benchmark::State& state) {
    const std::string tool = lintTool();
    if (tool.empty() || !std::filesystem::exists(tool)) {
        state.SkipWithError("velquor-lint is not built beside the benchmarks");
        return;
    }
    const std::string command = "'" + tool + "' '" + VELQUOR_ASSETS_DIR + "' >/dev/null 2>&1";
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        // Exit 1 (errors found) is a finished run too; anything else is not.
        if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
            state.SkipWithError("velquor-lint did not finish its run");
            return;
        }
    }
}
BENCHMARK(BM_LintSampleGame)->Unit(benchmark::kMillisecond);

} // namespace
