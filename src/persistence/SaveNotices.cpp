#include "persistence/SaveNotices.h"

#include "engine/text/Translation.h"

#include <cerrno>

namespace SaveNotices {

// Each line fits the notice's width on its own, so that no word is broken.
// Each piece is looked up in the player's language by itself: the catalog
// holds the pieces, not the notices they make.

std::string savingOff(int error, bool folderShut) {
    const char* why = folderShut                          ? "セーブフォルダを開けません。"
                      : error == EACCES || error == EPERM ? "セーブデータを開く権限がありません。"
                                                          : "セーブデータを読み込めません。";
    return vq::tr(why) + vq::tr("\nデータを守るため、セーブをオフにしました。");
}

std::string writeFailed(int error) {
    const char* why = "";
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        why = "\n空き容量が足りません。";
        break;
    case EROFS:
        why = "\n保存先が読み取り専用です。";
        break;
    case EACCES:
    case EPERM:
        why = "\n保存先に書き込む権限がありません。";
        break;
    default:
        break;
    }
    return vq::tr("セーブできませんでした。") + (*why ? vq::tr(why) : std::string());
}

} // namespace SaveNotices
