/*
 * Keeps a share as a pair of files with a common name and words the notice about them. keepShare()
 * makes the folder, picks a free name, copies the picture and writes the text, in that order. The
 * paths it fills in are what describeKeptShare() reads, and an empty picture path there selects
 * the wording for text alone. File system errors come back as codes and end in the log.
 */
#include "services/desktop/DesktopShare.h"

#include "engine/base/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace PlatformEx {

namespace fs = std::filesystem;

namespace {

// For example 20240305-140709: 15 characters, well within the buffer.
std::string timeStamp(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The first stem that neither the picture nor the text file uses yet.
std::string freeStem(const fs::path& folder, const std::string& stamp, const std::string& pictureExtension) {
    // The error code keeps exists() from throwing; a path that cannot be checked counts as free. A
    // second share in the same second gets "-2", as both files must be free under one stem.
    std::error_code ec;
    for (int n = 1;; ++n) {
        const std::string stem = n == 1 ? stamp : stamp + "-" + std::to_string(n);
        if (!fs::exists(folder / (stem + pictureExtension), ec) && !fs::exists(folder / (stem + ".txt"), ec)) {
            return stem;
        }
    }
}

bool writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    // The flush comes before the result is taken, so that a failure to write buffered text, as on
    // a full disk, is seen here and not lost in the destructor.
    return static_cast<bool>(out.flush());
}

} // namespace

bool keepShare(const std::string& text, const std::string& imagePath, const std::string& writableDir, std::time_t now,
               KeptShare& kept) {
    // Clears paths left from an earlier share, so that an empty picture means none was kept this
    // time.
    kept = {};
    const fs::path folder = fs::path(writableDir) / "shares";
    std::error_code ec;
    // A folder that exists already is not an error, so this can run for each share.
    fs::create_directories(folder, ec);
    if (ec) {
        vq::log("share: cannot make the folder %s (%s)", folder.c_str(), ec.message().c_str());
        return false;
    }
    std::string extension = fs::path(imagePath).extension().string();
    // Without a picture, ".jpg" still takes part in the search for a free stem.
    if (extension.empty()) {
        extension = ".jpg";
    }
    const std::string stem = freeStem(folder, timeStamp(now), extension);

    if (!imagePath.empty()) {
        const fs::path picture = folder / (stem + extension);
        if (fs::copy_file(imagePath, picture, fs::copy_options::overwrite_existing, ec)) {
            kept.picture = picture.string();
        } else {
            vq::log("share: the screenshot %s could not be kept (%s)", imagePath.c_str(), ec.message().c_str());
        }
    }
    const fs::path textFile = folder / (stem + ".txt");
    if (!writeText(textFile, text)) {
        vq::log("share: cannot write %s", textFile.c_str());
        return false;
    }
    kept.text = textFile.string();
    return true;
}

std::string describeKeptShare(const KeptShare& kept, bool onClipboard) {
    std::string where = fs::path(kept.text).parent_path().string() + "/";
    if (const char* home = std::getenv("HOME"); home && *home) {
        // The slash at the end keeps the match to whole folder names: with a home of /home/a,
        // "/home/a/x/shares/" becomes "~/x/shares/" but "/home/ab/" stays as it is.
        const std::string prefix = fs::path(home).string() + "/";
        if (where.rfind(prefix, 0) == 0) {
            where = "~/" + where.substr(prefix.size());
        }
    }
    // Both files share the stem, so one line names the two, such as "20240305-140709.jpg と .txt".
    const std::string name = fs::path(kept.text).stem().string();
    std::string notice = kept.picture.empty() ? "シェアの文を保存しました\n" : "シェアの画像と文を保存しました\n";
    // The folder and the name on lines of their own, so that neither is broken.
    notice += where + "\n" + name +
              (kept.picture.empty() ? ".txt" : fs::path(kept.picture).extension().string() + " と .txt");
    if (onClipboard) {
        notice += "\n文はクリップボードにもあります";
    }
    return notice;
}

} // namespace PlatformEx
