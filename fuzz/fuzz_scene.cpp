// Feeds arbitrary bytes to the scene script reader and the label index.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "story/CommandMap.h"
#include "story/SceneData.h"

#include <cstdint>
#include <string>

// Each input is read as scene text under a fixed name; text that yields no scene is a normal
// outcome and ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static is initialised once per process, so the silent log sink is set on the first input
    // and stays for the later ones.
    static const bool quiet = (vq::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    vq::AutoreleasePool::Scope pool;
    const SceneData* scene = SceneData::createWithText(text, "fuzz");
    if (!scene) {
        return 0;
    }
    for (const auto& [label, index] : getCommandMap("label", scene->getEvents())) {
        const EventData* event = scene->getEvents().at(static_cast<size_t>(index)).get();
        // Each index in the map has to lead back to a label event of the same name; a mismatch
        // traps, which the fuzzer reports as a crash.
        if (event->getArgs(1) != label || event->getCommand() != "label") {
            __builtin_trap();
        }
    }
    return 0;
}
