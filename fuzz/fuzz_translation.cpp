// Feeds arbitrary bytes to the PO reader of the translations: it must never
// crash or leak, and every entry it keeps must answer a lookup of its own
// original (and only with its own translation).

#include "engine/base/Log.h"
#include "engine/text/Translation.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (vq::setLogQuiet(true), true);
    (void)quiet;
    vq::TranslationCatalog catalog;
    catalog.addPoText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.po");
    for (const vq::TranslationCatalog::Entry& entry : catalog.entries()) {
        if (entry.obsolete || entry.translation.empty()) {
            continue;
        }
        const std::string* found = catalog.find(entry.original, entry.context);
        if (!found || *found != entry.translation) {
            std::fprintf(stderr, "a kept entry does not answer its own original\n");
            std::abort();
        }
    }
    return 0;
}
