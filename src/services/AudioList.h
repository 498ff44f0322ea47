#pragma once

#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

// The two tables of the audio list (data/audio.json): music keys under
// "BGM", effect and voice keys under "SE", each key to a file name. The audio
// manager and the content checker read them the same way through this.
namespace AudioList {

using Table = std::map<std::string, std::string>;

// Reads member ("BGM" or "SE") of root into table. A missing member and a
// value that is not a string are logged (path names the file) and left out.
void readTable(const rapidjson::Value& root, const char* member, const std::string& path, Table& table);

// A key the program itself plays, and where it does; the sample game's list
// must hold every one (the content checker holds it to that).
struct CodeKey {
    const char* table; // "BGM" or "SE"
    const char* key;
    const char* where;
};
const std::vector<CodeKey>& getCodeKeys();

} // namespace AudioList
