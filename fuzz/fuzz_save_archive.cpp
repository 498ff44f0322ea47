// Feeds arbitrary bytes to the save archive reader as a whole archive: with
// and without the password, with onlyEntry on and off. Beyond not crashing,
// the reader must keep its own promises; a broken one aborts:
//   - a refusal leaves the entry empty and names its reason;
//   - an accepted entry is within MAX_ENTRY_SIZE;
//   - what is read with onlyEntry is read the same without it;
//   - an entry read without the password is read the same with it (the
//     password only matters for an encrypted entry);
//   - the input itself, packed as an entry, is read back whole.
// An accepted entry goes on to the property-list reader, as a save does.

#include "engine/base/Log.h"
#include "engine/platform/Plist.h"
#include "persistence/SaveArchive.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The seeds in fuzz/corpus/save_archive are encrypted with this; it is not the game's key.
const std::string kPassword = "FuzzSeedKey7q2Lm9XwR";
const std::string kEntryName = "save000.plist";

struct Outcome {
    bool ok = false;
    std::string data;
};

[[noreturn]] void broken(const char* what, bool withPassword, bool onlyEntry) {
    std::fprintf(stderr, "SaveArchive::readEntryFromData (%s password, onlyEntry %s): %s\n",
                 withPassword ? "with" : "without", onlyEntry ? "on" : "off", what);
    std::abort();
}

Outcome readOnce(const std::string& archive, bool withPassword, bool onlyEntry) {
    Outcome outcome;
    std::string reason;
    // Stale contents in both out-parameters show whether the reader clears them.
    outcome.data = "stale";
    outcome.ok = SaveArchive::readEntryFromData(archive, kEntryName, withPassword ? kPassword : std::string(),
                                                onlyEntry, outcome.data, &reason);
    if (outcome.ok) {
        if (outcome.data.size() > SaveArchive::MAX_ENTRY_SIZE) {
            broken("an accepted entry is larger than MAX_ENTRY_SIZE", withPassword, onlyEntry);
        }
    } else {
        if (!outcome.data.empty()) {
            broken("a refused entry leaves data behind", withPassword, onlyEntry);
        }
        if (reason.empty()) {
            broken("a refusal without a reason", withPassword, onlyEntry);
        }
    }
    // The reason pointer is optional; leaving it out must not change the answer.
    std::string again = "stale";
    const bool okAgain = SaveArchive::readEntryFromData(
        archive, kEntryName, withPassword ? kPassword : std::string(), onlyEntry, again, nullptr);
    if (okAgain != outcome.ok || again != outcome.data) {
        broken("a second read of the same bytes differs", withPassword, onlyEntry);
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (vq::setLogQuiet(true), true);
    (void)quiet;
    const std::string archive(reinterpret_cast<const char*>(data), size);

    const Outcome plainOnly = readOnce(archive, false, true);
    const Outcome plainAny = readOnce(archive, false, false);
    const Outcome keyedOnly = readOnce(archive, true, true);
    const Outcome keyedAny = readOnce(archive, true, false);

    if (plainOnly.ok && (!plainAny.ok || plainAny.data != plainOnly.data)) {
        broken("the only entry is not read the same when others are allowed", false, false);
    }
    if (keyedOnly.ok && (!keyedAny.ok || keyedAny.data != keyedOnly.data)) {
        broken("the only entry is not read the same when others are allowed", true, false);
    }
    if (plainAny.ok && (!keyedAny.ok || keyedAny.data != plainAny.data)) {
        broken("an entry read without the password is not read the same with it", true, false);
    }

    const Outcome& accepted = keyedAny.ok ? keyedAny : plainAny;
    if (accepted.ok) {
        vq::ValueMap dict;
        vq::Plist::readData(accepted.data.data(), accepted.data.size(), dict, kEntryName);
    }

    // The same bytes as an entry: whatever is packed must come back whole,
    // encrypted or not.
    for (const std::string& password : {kPassword, std::string()}) {
        std::string packed;
        if (!SaveArchive::buildArchive({{kEntryName, archive}}, password, packed)) {
            broken("an entry within the bounds cannot be packed", !password.empty(), true);
        }
        std::string unpacked;
        if (!SaveArchive::readEntryFromData(packed, kEntryName, password, true, unpacked) || unpacked != archive) {
            broken("a packed entry does not come back whole", !password.empty(), true);
        }
    }
    return 0;
}
