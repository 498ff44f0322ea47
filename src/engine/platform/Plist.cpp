/*
 * Converts XML property lists to Value maps and back, with pugixml as parser and serialiser. The
 * reading calls end in readData, which parses the bytes into a tree, checks for a plist root with
 * one dict, and lets a Reader walk that dict recursively. A refusal travels up as false through
 * every level, and the caller's map is filled only after the whole walk succeeded. Writing builds
 * a complete document in memory, turns it into text and only then touches a file. Both directions
 * count nesting the same way, with the top dictionary as level 1.
 */
#include "engine/platform/Plist.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

namespace vq {

namespace {

constexpr const char* kDoctype =
    "plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"";

// ---- reading -------------------------------------------------------------

class Reader {
public:
    // Only a reference is kept, so the name must outlive the Reader.
    explicit Reader(const std::string& sourceName) : _sourceName(sourceName) {}

    // Logs the first reason a document is refused; later ones add nothing.
    bool fail(const char* reason, const pugi::xml_node& node) {
        // The false return lets callers write "return fail(...)", and the flag stays set, so one
        // Reader serves one document.
        if (!_failed) {
            _failed = true;
            // A null node has an empty name in pugixml, so the message then goes without an
            // element.
            const std::string where = node && *node.name() ? " at <" + std::string(node.name()) + ">" : "";
            log("%s is not a property list: %s%s", _sourceName.c_str(), reason, where.c_str());
        }
        return false;
    }

    // Dispatches on the element name; containers come back here through readDict and readArray
    // with depth + 1. Leaves count as a level too: with a limit of 64, a dict at level 64 may be
    // empty, but a string inside it would be level 65 and is refused. On failure a container may
    // stay partly filled, which is harmless because readData drops the whole value.
    bool readValue(const pugi::xml_node& node, int depth, Value& out) {
        if (depth > Plist::kMaxDepth) {
            return fail("nested too deeply", node);
        }
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) {
            return readDict(node, depth, out.asValueMap());
        }
        if (std::strcmp(name, "array") == 0) {
            return readArray(node, depth, out.asValueVector());
        }
        // A date keeps its text and becomes a plain string, so it is written back as a string
        // element.
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
            std::string text;
            if (!readText(node, text)) {
                return false;
            }
            out = Value(std::move(text));
            return true;
        }
        if (std::strcmp(name, "integer") == 0) {
            return readInteger(node, out);
        }
        if (std::strcmp(name, "real") == 0) {
            return readReal(node, out);
        }
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            // Accepts the empty forms and one that holds only white space, such as <true> </true>.
            if (node.first_child() && !isBlank(node.first_child())) {
                return fail("a boolean with content", node);
            }
            // Only "true" and "false" get here, so the first letter decides.
            out = Value(name[0] == 't');
            return true;
        }
        return fail("an unsupported element", node);
    }

private:
    // CDATA does not count as blank, even if it holds only spaces, so nextElement refuses it
    // between elements.
    static bool isBlank(const pugi::xml_node& node) {
        if (node.type() != pugi::node_pcdata) {
            return false;
        }
        for (const char* c = node.value(); *c; ++c) {
            if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r') {
                return false;
            }
        }
        return true;
    }

    // Text of a leaf element: every character-data and CDATA child joined.
    // Control characters other than tab and line breaks are dropped, as the
    // writer drops them (XML 1.0 cannot hold them): a map read here is always
    // one that survives a save unchanged.
    bool readText(const pugi::xml_node& node, std::string& out) {
        out.clear();
        // One text may arrive in several nodes: the default parse flags drop comments, so "a<!-- x
        // -->b" leaves two pieces that join to "ab".
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                for (const char* c = child.value(); *c; ++c) {
                    // Without the unsigned cast, UTF-8 bytes from 0x80 up would be negative where
                    // char is signed, and the test below would drop them.
                    const auto u = static_cast<unsigned char>(*c);
                    if (u >= 0x20 || u == '\t' || u == '\n' || u == '\r') {
                        out += *c;
                    }
                }
            } else {
                return fail("an element inside a text", node);
            }
        }
        return true;
    }

    // Returns a view into the given string, which has to outlive it.
    static std::string_view trimmed(const std::string& text) {
        std::string_view v(text);
        while (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.front() == '\n' || v.front() == '\r')) {
            v.remove_prefix(1);
        }
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\n' || v.back() == '\r')) {
            v.remove_suffix(1);
        }
        // from_chars takes no leading plus, so "+5" becomes "5" and the writer's "+infinity"
        // becomes "infinity", which it does accept. A lone "+" is left in place and fails as a
        // number.
        if (v.size() > 1 && v.front() == '+') {
            v.remove_prefix(1);
        }
        return v;
    }

    // Parses the whole trimmed text of a number leaf (from_chars is locale-independent, unlike strtod).
    template <typename Number>
    bool readNumber(const pugi::xml_node& node, const char* failure, Number& n, bool& outOfRange, bool& negative) {
        std::string text;
        if (!readText(node, text)) {
            return false;
        }
        const std::string_view v = trimmed(text);
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        // The number must use up all the text: as an integer, "1.5" stops at the point and is
        // refused. An out-of-range number still matches to its end, so it passes here and is
        // reported through outOfRange instead. The empty test also makes v.front() below valid.
        if (v.empty() || end != v.data() + v.size() || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
            return fail(failure, node);
        }
        outOfRange = ec == std::errc::result_out_of_range;
        negative = v.front() == '-';
        return true;
    }

    // Picks the narrowest kind that fits: 42 becomes an int, 3000000000 a double, and a number too
    // large for long long the largest double with its sign.
    bool readInteger(const pugi::xml_node& node, Value& out) {
        long long n = 0;
        bool outOfRange = false;
        bool negative = false;
        if (!readNumber(node, "an integer that is not a decimal number", n, outOfRange, negative)) {
            return false;
        }
        // n is still 0 in this case, so only the sign read from the text can choose between the
        // two limits.
        if (outOfRange) {
            // Keeps the magnitude; readers that need an int clamp it.
            out = Value(negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max());
        } else if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
            out = Value(static_cast<double>(n));
        } else {
            out = Value(static_cast<int>(n));
        }
        return true;
    }

    bool readReal(const pugi::xml_node& node, Value& out) {
        double d = 0.0;
        bool outOfRange = false;
        bool negative = false;
        if (!readNumber(node, "a real that is not a number", d, outOfRange, negative)) {
            return false;
        }
        // strtod needs a terminated string, which a view does not promise, hence the copy. The
        // temporary that trimmed looks into lives until the end of this statement.
        if (outOfRange) {
            // from_chars leaves the value alone here; beyond the range is infinity, below it zero.
            d = std::strtod(std::string(trimmed(node.text().get())).c_str(), nullptr);
        }
        out = Value(d);
        return true;
    }

    // Element children only; blank text between them is layout.
    bool nextElement(pugi::xml_node& node, const pugi::xml_node& parent) {
        // Moves node forward in place. A true result with a null node means the parent has no more
        // elements, so callers test for null before using it.
        while (node && node.type() != pugi::node_element) {
            if (!isBlank(node)) {
                return fail("text between elements", parent);
            }
            node = node.next_sibling();
        }
        return true;
    }

    // Walks the children as key and value pairs, moving child twice per round. Nothing is looked
    // up by position, so a missing key or value shows as the wrong element name at the place where
    // the other was due.
    bool readDict(const pugi::xml_node& node, int depth, ValueMap& out) {
        out.clear();
        pugi::xml_node child = node.first_child();
        while (true) {
            if (!nextElement(child, node)) {
                return false;
            }
            if (!child) {
                return true;
            }
            if (std::strcmp(child.name(), "key") != 0) {
                return fail("a dictionary value without a key", child);
            }
            std::string key;
            if (!readText(child, key)) {
                return false;
            }
            child = child.next_sibling();
            if (!nextElement(child, node)) {
                return false;
            }
            // A second key straight after the first, or the end of the dict, means the first key
            // has no value. The message names the dict, since child may be null.
            if (!child || std::strcmp(child.name(), "key") == 0) {
                return fail("a key without a value", node);
            }
            Value value;
            if (!readValue(child, depth + 1, value)) {
                return false;
            }
            // A repeated key overwrites the earlier value: a=1 followed by a=2 leaves a=2.
            out[std::move(key)] = std::move(value);
            child = child.next_sibling();
        }
    }

    // Keeps document order; an array without elements succeeds at once and stays empty.
    bool readArray(const pugi::xml_node& node, int depth, ValueVector& out) {
        out.clear();
        pugi::xml_node child = node.first_child();
        while (true) {
            if (!nextElement(child, node)) {
                return false;
            }
            if (!child) {
                return true;
            }
            Value value;
            if (!readValue(child, depth + 1, value)) {
                return false;
            }
            out.push_back(std::move(value));
            child = child.next_sibling();
        }
    }

    const std::string& _sourceName;
    bool _failed = false;
};

// ---- writing -------------------------------------------------------------

class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : _out(out) {}
    // Appends because pugixml may hand over a document in several chunks.
    void write(const void* data, size_t size) override { _out.append(static_cast<const char*>(data), size); }

private:
    std::string& _out;
};

// Gives the shortest text that reads back as the same double, whatever the locale. Infinities and
// NaN are spelled out first, in forms that readReal takes back.
std::string formatReal(double d) {
    if (std::isnan(d)) {
        return "nan";
    }
    if (std::isinf(d)) {
        return d > 0 ? "+infinity" : "-infinity";
    }
    char buffer[64];
    // The shortest form of a double needs at most 24 characters, as in -2.2250738585072014e-308,
    // so the buffer cannot overflow and the error code is not looked at.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, result.ptr);
}

std::string formatReal(float f) {
    if (std::isnan(f) || std::isinf(f)) {
        return formatReal(static_cast<double>(f));
    }
    // The shortest text that reads back as the same float: 0.6f is "0.6".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, f);
    return std::string(buffer, result.ptr);
}

// Appends one value under parent; the node is a light handle, so passing it by value still changes
// the document. The depth limit matches the one in readValue, so nothing is written that the
// reader would refuse as too deep.
bool writeValue(pugi::xml_node parent, const Value& value, int depth) {
    if (depth > Plist::kMaxDepth) {
        log("Plist: a value nested deeper than %d levels is not written", Plist::kMaxDepth);
        return false;
    }
    switch (value.getType()) {
    // Appends nothing yet succeeds, so a null inside an array disappears and later elements move
    // up: 1, null, 3 reads back as 1, 3.
    case Value::Type::NONE: return true;
    case Value::Type::INTEGER:
        parent.append_child("integer").text().set(std::to_string(value.asInt()).c_str());
        return true;
    case Value::Type::FLOAT:
        // The reader makes a double of every real, so a float comes back as a double.
        parent.append_child("real").text().set(formatReal(value.asFloat()).c_str());
        return true;
    case Value::Type::DOUBLE:
        parent.append_child("real").text().set(formatReal(value.asDouble()).c_str());
        return true;
    case Value::Type::BOOLEAN: parent.append_child(value.asBool() ? "true" : "false"); return true;
    case Value::Type::STRING: {
        pugi::xml_node node = parent.append_child("string");
        const std::string text = value.asString();
        // An empty string stays an element without children, which readText turns back into an
        // empty string.
        if (!text.empty()) {
            node.append_child(pugi::node_pcdata).set_value(text.c_str());
        }
        return true;
    }
    case Value::Type::VECTOR: {
        pugi::xml_node array = parent.append_child("array");
        for (const Value& element : value.asValueVector()) {
            if (!writeValue(array, element, depth + 1)) {
                return false;
            }
        }
        return true;
    }
    case Value::Type::MAP: {
        pugi::xml_node dict = parent.append_child("dict");
        for (const auto& [key, element] : value.asValueMap()) {
            // Has to be tested before the key is appended: a key without a value would make
            // readDict refuse the document.
            if (element.isNull()) {
                continue;
            }
            dict.append_child("key").text().set(key.c_str());
            if (!writeValue(dict, element, depth + 1)) {
                return false;
            }
        }
        return true;
    }
    }
    return false;
}

} // namespace

bool Plist::readData(const char* data, size_t size, ValueMap& out, const std::string& sourceName) {
    // Cleared before any check, so that every early return leaves the map empty.
    out.clear();
    Reader reader(sourceName);
    if (!data || size == 0) {
        return reader.fail("the document is empty", pugi::xml_node());
    }
    pugi::xml_document doc;
    // Whitespace-only strings (" ") are data; blank text between elements is skipped by the reader.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
    if (!parsed) {
        log("%s is not a property list: %s at offset %lld", sourceName.c_str(), parsed.description(),
            static_cast<long long>(parsed.offset));
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    // strcmp is fine even without a root element, because a null node's name is an empty string.
    if (std::strcmp(root.name(), "plist") != 0) {
        return reader.fail("the root element is not plist", root);
    }
    pugi::xml_node top = root.first_child();
    while (top && top.type() != pugi::node_element) {
        top = top.next_sibling();
    }
    if (!top || std::strcmp(top.name(), "dict") != 0) {
        return reader.fail("the top value is not a dictionary", root);
    }
    for (pugi::xml_node extra = top.next_sibling(); extra; extra = extra.next_sibling()) {
        if (extra.type() == pugi::node_element) {
            return reader.fail("more than one top value", root);
        }
    }
    // Read into a local value first, so a failure deep in the tree never shows the caller a
    // partial map.
    Value value;
    if (!reader.readValue(top, 1, value)) {
        out.clear();
        return false;
    }
    out = std::move(value.asValueMap());
    return true;
}

bool Plist::readString(const std::string& text, ValueMap& out, const std::string& sourceName) {
    return readData(text.data(), text.size(), out, sourceName);
}

bool Plist::readFile(const std::string& filename, ValueMap& out) {
    // Cleared here as well, because a file that cannot be read returns before readData is reached.
    out.clear();
    std::string contents;
    if (!FileUtils::getInstance()->getContents(filename, contents)) {
        logWarning("Plist: file not found %s.", filename.c_str());
        return false;
    }
    return readData(contents.data(), contents.size(), out, filename);
}

// A failed read and an empty dictionary both give an empty map; callers that must tell them apart
// use readFile.
ValueMap Plist::getValueMapFromFile(const std::string& filename) {
    ValueMap out;
    readFile(filename, out);
    return out;
}

bool Plist::writeToString(const ValueMap& dict, std::string& out) {
    out.clear();
    pugi::xml_document doc;
    // Nodes are saved in the order they are appended, so the declaration and doctype have to come
    // before plist.
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_doctype).set_value(kDoctype);
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    pugi::xml_node top = plist.append_child("dict");
    // Does what the MAP case of writeValue does, but for a bare ValueMap. Elements start at depth
    // 2 because the top dict is level 1.
    for (const auto& [key, element] : dict) {
        if (element.isNull()) {
            continue;
        }
        top.append_child("key").text().set(key.c_str());
        if (!writeValue(top, element, 2)) {
            // Nothing has been serialised yet, so out is still empty on failure.
            return false;
        }
    }
    StringWriter writer(out);
    // Characters XML cannot hold (controls other than tab and line breaks) are dropped, so that
    // every reader of the format accepts the document.
    doc.save(writer, "\t", pugi::format_indent | pugi::format_skip_control_chars, pugi::encoding_utf8);
    // A raw carriage return would come back as a line feed (XML line-end rule); only a
    // character reference keeps it. The layout itself never contains one.
    for (size_t at = out.find('\r'); at != std::string::npos; at = out.find('\r', at + 5)) {
        out.replace(at, 1, "&#13;");
    }
    return true;
}

// Gives an empty string if the map is nested too deeply to be written.
std::string Plist::getStringFromValueMap(const ValueMap& dict) {
    std::string out;
    writeToString(dict, out);
    return out;
}

bool Plist::writeToFile(const ValueMap& dict, const std::string& fullPath) {
    std::string text;
    // The text is complete before the file is opened, so a map that cannot be serialised leaves an
    // existing file as it was.
    if (!writeToString(dict, text)) {
        return false;
    }
    if (!FileUtils::getInstance()->writeStringToFile(text, fullPath)) {
        logWarning("Plist: cannot write %s", fullPath.c_str());
        return false;
    }
    return true;
}

} // namespace vq
