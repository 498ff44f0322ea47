#include "persistence/SaveNotices.h"

#include <cerrno>

namespace SaveNotices {

// Each line fits the notice's width on its own, so that no word is broken.

std::string savingOff(int error, bool folderShut) {
    const char* why = folderShut                          ? "セーブフォルダを開けません。"
                      : error == EACCES || error == EPERM ? "セーブデータを開く権限がありません。"
                                                          : "セーブデータを読み込めません。";
    return std::string(why) + "\nデータを守るため、セーブをオフにしました。";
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
    return std::string("セーブできませんでした。") + why;
}

} // namespace SaveNotices
