#pragma once

#include <ctime>
#include <string>

namespace PlatformEx {

// Where a share went on the desktop.
struct KeptShare {
    std::string picture; // full path of the kept screenshot ("" when there was none to keep)
    std::string text;    // full path of the kept text
    bool folderLinked = false; // "shares/" is a link: nothing was written (said once, with its own notice)
};

// Keeps a share in the folder "shares/" of writableDir: the picture as
// <time>.jpg (the extension of imagePath) and the text as <time>.txt, the
// time as local YYYYMMDD-HHMMSS, with "-2", "-3", ... when that name is
// taken. A picture that cannot be read is left out; the text is kept anyway.
// Neither is written through a link: a linked "shares/" is refused, and both
// files are made new. False when the text could not be written.
bool keepShare(const std::string& text, const std::string& imagePath, const std::string& writableDir, std::time_t now,
               KeptShare& kept);

// What the notice says about a kept share: the folder (with "~" for the home
// folder) and whether the text is on the clipboard.
std::string describeKeptShare(const KeptShare& kept, bool onClipboard);

} // namespace PlatformEx
