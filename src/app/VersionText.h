#pragma once

#include <string>

// What `velquor --version` prints: the game's version, then every library the
// program runs with, each with the version it runs with now and the one it
// was built against (a bug report needs both: the package's dependencies
// let a newer library in).
std::string versionText();
