#pragma once

#include <string>

// What the player reads on screen when saving runs into trouble: short,
// plain Japanese, saying what happened and that the save itself is safe.
namespace SaveNotices {

// A save could not be opened, so saving is off for this run. `error` is the
// errno of the failed open; folderShut when the save folder cannot be listed.
std::string savingOff(int error, bool folderShut);
// A save could not be written (errno of the failed step, 0 if none).
std::string writeFailed(int error);

} // namespace SaveNotices
