#pragma once

#include "engine/base/Color.h"

#include <string>
#include <vector>

// Text helpers shared by the story engine and the scenes.
class Converter {
public:
    // "0xAARRGGBB" to a colour; anything else is logged and gives opaque black.
    static vq::Color4B fromARGB(const std::string& text);
    // "true"/"1" and "false"/"0" (exact); anything else gives defaultValue.
    static bool stringToBool(const std::string& text, bool defaultValue);
    static bool stringToBool(const std::string& text);
    // Replaces every occurrence left to right; inserted text is not searched again.
    // An empty from-string leaves the text as it is.
    static std::string replaceAll(const std::string& text, const std::string& from, const std::string& to);
    // Removes leading and trailing characters of the set.
    static std::string trim(const std::string& text, const std::string& characters = " \t\v\r\n");
    // Cuts at every separator, keeping empty pieces: always separators + 1 pieces.
    static std::vector<std::string> split(const std::string& text, char separator);
};
