// Feeds arbitrary bytes to the property-list reader. A document it accepts is
// written back and read again: the second read must succeed and give the same
// map, and writing that map must give the same text. Saves go through exactly
// this write-then-read cycle, so any loss here is a player's progress changing
// on its way to disk. A refused document must leave the map empty.

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/Plist.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void broken(const char* what, const std::string& written) {
    std::fprintf(stderr, "Plist: %s\n--- written document (%zu bytes) ---\n%.*s\n", what, written.size(),
                 static_cast<int>(written.size() < 4096 ? written.size() : 4096), written.c_str());
    std::abort();
}

bool sameValue(const vq::Value& a, const vq::Value& b);

bool sameMap(const vq::ValueMap& a, const vq::ValueMap& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || !sameValue(i->second, j->second)) {
            return false;
        }
    }
    return true;
}

// Value's own == would call a NaN different from itself; a NaN that comes back
// as a NaN is kept. The sign of zero counts, since the writer keeps it.
bool sameValue(const vq::Value& a, const vq::Value& b) {
    if (a.getType() != b.getType()) {
        return false;
    }
    switch (a.getType()) {
    case vq::Value::Type::FLOAT:
    case vq::Value::Type::DOUBLE: {
        const double x = a.asDouble();
        const double y = b.asDouble();
        if (std::isnan(x) || std::isnan(y)) {
            return std::isnan(x) && std::isnan(y);
        }
        return x == y && std::signbit(x) == std::signbit(y);
    }
    case vq::Value::Type::VECTOR: {
        const vq::ValueVector& x = a.asValueVector();
        const vq::ValueVector& y = b.asValueVector();
        if (x.size() != y.size()) {
            return false;
        }
        for (size_t i = 0; i < x.size(); ++i) {
            if (!sameValue(x[i], y[i])) {
                return false;
            }
        }
        return true;
    }
    case vq::Value::Type::MAP: return sameMap(a.asValueMap(), b.asValueMap());
    default: return a == b;
    }
}


} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (vq::setLogQuiet(true), true);
    (void)quiet;

    vq::ValueMap first;
    first["stale"] = vq::Value(1);
    if (!vq::Plist::readData(reinterpret_cast<const char*>(data), size, first, "fuzz input")) {
        if (!first.empty()) {
            broken("a refused document leaves entries in the map", std::string());
        }
        return 0;
    }

    std::string written;
    if (!vq::Plist::writeToString(first, written)) {
        broken("a map that was read cannot be written", written);
    }
    vq::ValueMap second;
    if (!vq::Plist::readString(written, second, "written document")) {
        broken("the written document is refused", written);
    }
    if (!sameMap(first, second)) {
        broken("the written document reads back as another map", written);
    }
    std::string rewritten;
    if (!vq::Plist::writeToString(second, rewritten)) {
        broken("a map that was read back cannot be written", written);
    }
    if (rewritten != written) {
        broken("writing the same map twice gives different documents", written);
    }
    return 0;
}
