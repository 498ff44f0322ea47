#include "persistence/SaveNotices.h"

#include <cerrno>

namespace SaveNotices {

std::string savingOff(int error, bool folderShut) {
    const char* why = folderShut                            ? "セーブフォルダを開けないため"
                      : error == EACCES || error == EPERM ? "セーブデータを開く権限がないため"
                                                            : "セーブデータを読み込めないため";
    return std::string(why) + "、セーブをオフにしました。\nセーブデータはそのまま残してあります。";
}

std::string writeFailed(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return "空き容量が足りないため、セーブできませんでした。";
    case EROFS: return "保存先が読み取り専用のため、セーブできませんでした。";
    case EACCES:
    case EPERM: return "保存先に書き込む権限がないため、セーブできませんでした。";
    default: return "セーブできませんでした。";
    }
}

} // namespace SaveNotices
