#include "services/desktop/DesktopShare.h"

#include "engine/base/Log.h"
#include "engine/base/NoFollowFile.h"
#include "engine/text/Translation.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace PlatformEx {

namespace fs = std::filesystem;

namespace {

// Far above any screenshot of the game; a planted giant is not copied.
constexpr size_t kMaxPictureBytes = size_t{64} << 20;

// For example 20240305-140709: 15 characters, well within the buffer.
std::string timeStamp(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Neither a file nor a link (dangling or not) stands at the name.
bool isFree(const fs::path& file) {
    std::error_code ec;
    return !fs::exists(fs::symlink_status(file, ec));
}

// The first stem that neither the picture nor the text file uses yet.
std::string freeStem(const fs::path& folder, const std::string& stamp, const std::string& pictureExtension, int& n) {
    for (;; ++n) {
        const std::string stem = n == 1 ? stamp : stamp + "-" + std::to_string(n);
        if (isFree(folder / (stem + pictureExtension)) && isFree(folder / (stem + ".txt"))) {
            return stem;
        }
    }
}

// Both files are made new (never written through a link that appears at
// their names); a name taken in between moves on to the next stem.
constexpr int kMaxStemTries = 100;

} // namespace

bool keepShare(const std::string& text, const std::string& imagePath, const std::string& writableDir, std::time_t now,
               KeptShare& kept) {
    kept = {};
    const fs::path folder = fs::path(writableDir) / "shares";
    int error = 0;
    switch (vq::NoFollowFile::prepareFolder(folder.string(), true, &error)) {
    case vq::NoFollowFile::FolderState::READY: break;
    case vq::NoFollowFile::FolderState::LINKED: kept.folderLinked = true; return false;
    case vq::NoFollowFile::FolderState::FAILED:
        vq::logWarning("share: cannot make the folder %s (%s)", folder.c_str(), std::strerror(error));
        return false;
    }
    std::string extension = fs::path(imagePath).extension().string();
    if (extension.empty()) {
        extension = ".jpg";
    }
    std::string picture;
    if (!imagePath.empty() && !vq::NoFollowFile::readWhole(imagePath, kMaxPictureBytes, picture, &error)) {
        vq::logWarning("share: the screenshot %s could not be kept (%s)", imagePath.c_str(), std::strerror(error));
    }
    const std::string stamp = timeStamp(now);
    int n = 1;
    for (int tries = 0; tries < kMaxStemTries; ++tries, ++n) {
        const std::string stem = freeStem(folder, stamp, extension, n);
        const fs::path pictureFile = folder / (stem + extension);
        const fs::path textFile = folder / (stem + ".txt");
        if (!picture.empty() && !vq::NoFollowFile::writeNew(pictureFile.string(), picture, &error)) {
            if (error == EEXIST) {
                continue;
            }
            vq::logWarning("share: the screenshot could not be kept as %s (%s)", pictureFile.c_str(), std::strerror(error));
            picture.clear();
        }
        if (!vq::NoFollowFile::writeNew(textFile.string(), text + "\n", &error)) {
            if (!picture.empty()) {
                ::unlink(pictureFile.c_str());
            }
            if (error == EEXIST) {
                continue;
            }
            vq::logWarning("share: cannot write %s (%s)", textFile.c_str(), std::strerror(error));
            return false;
        }
        kept.picture = picture.empty() ? "" : pictureFile.string();
        kept.text = textFile.string();
        return true;
    }
    vq::log("share: no free name in %s", folder.c_str());
    return false;
}

std::string describeKeptShare(const KeptShare& kept, bool onClipboard) {
    std::string where = fs::path(kept.text).parent_path().string() + "/";
    if (const char* home = std::getenv("HOME"); home && *home) {
        const std::string prefix = fs::path(home).string() + "/";
        if (where.rfind(prefix, 0) == 0) {
            where = "~/" + where.substr(prefix.size());
        }
    }
    const std::string name = fs::path(kept.text).stem().string();
    std::string notice = vq::tr(kept.picture.empty() ? "シェアの文を保存しました\n" : "シェアの画像と文を保存しました\n");
    // The folder and the name on lines of their own, so that neither is broken.
    notice += where + "\n" + name +
              (kept.picture.empty() ? ".txt" : fs::path(kept.picture).extension().string() + vq::tr(" と .txt"));
    if (onClipboard) {
        notice += vq::tr("\n文はクリップボードにもあります");
    }
    return notice;
}

} // namespace PlatformEx
