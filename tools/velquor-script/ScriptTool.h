#pragma once

#include <string>
#include <vector>

// Exit codes of velquor-script.
constexpr int kExitOk = 0;
constexpr int kExitBadFile = 1;
constexpr int kExitUsage = 2;

// `velquor-script markup [--characters FILE] TEXT`
int runMarkup(const std::vector<std::string>& args);
// `velquor-script scene FILE`
int runScene(const std::vector<std::string>& args);

// Reads the name fields of a characters file into the markup parser's table.
// False (after logging) when the file is not valid JSON.
bool loadCharacterNames(const std::string& path);

// A path as the user typed it, made absolute so that FileUtils takes it as it stands.
std::string toAbsolutePath(const std::string& path);

void printUsage(bool toError);

// Tells on standard error, as one JSON line, why file could not be used:
// {"error": {"file": ..., "line": L, "column": C, "reason": ...}}. The line
// and column are those of the JSON syntax error in text; null when the file
// could not be read at all.
void printFileError(const std::string& file, const std::string& text, bool readable);
