#pragma once

#include "engine/base/Value.h"

#include <cstddef>
#include <string>

namespace vq {

// XML property lists (the published Apple format, version 1.0) with a
// dictionary at the root, read into and written from Value maps.
//
// Element kinds and their values:
//   <integer>  Value int (a number beyond the int range is kept as a double)
//   <real>     Value double
//   <string>   Value string (UTF-8; <date> is read as its text too)
//   <true/> <false/>   Value bool
//   <array>    ValueVector
//   <dict>     ValueMap
// Writing maps int to <integer>, float and double to <real>, bool, string,
// vector and map to their kinds; a null Value is left out.
//
// A document that is not such a property list (not XML, another root, a key
// without a value, an unknown element, nesting deeper than kMaxDepth) is
// refused as a whole: the reason is logged, the map is left empty and the
// call returns false. Nothing of a broken document is half-trusted.
class Plist {
public:
    static constexpr int kMaxDepth = 64;

    // Reads a file found through FileUtils (search paths, or an absolute path).
    static bool readFile(const std::string& filename, ValueMap& out);
    static ValueMap getValueMapFromFile(const std::string& filename);

    // Parses a document held in memory. `sourceName` only names it in log lines.
    static bool readData(const char* data, size_t size, ValueMap& out,
                         const std::string& sourceName = "<memory>");
    static bool readString(const std::string& text, ValueMap& out,
                           const std::string& sourceName = "<memory>");

    // Serialises the map as a complete document (declaration, doctype, plist 1.0).
    static bool writeToString(const ValueMap& dict, std::string& out);
    static std::string getStringFromValueMap(const ValueMap& dict);
    // Writes the document to a full path (the folder must exist).
    static bool writeToFile(const ValueMap& dict, const std::string& fullPath);
};

} // namespace vq
