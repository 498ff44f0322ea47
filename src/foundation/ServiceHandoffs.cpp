#include "foundation/ServiceHandoffs.h"

#include "game/GameScene.h"
#include "scenes/ChapterScene.h"
#include "story/NovelScene.h"

// Each passes the lifecycle event on to the scene's layer when the running
// layer is of that kind, and does nothing for any other.

void saveChapterSceneStatus(vq::Node* chapterScene) {
    if (auto* chapter = dynamic_cast<ChapterScene*>(chapterScene)) {
        chapter->saveChapterStatus();
    }
}

void saveGameSceneStatus(vq::Node* gameScene) {
    if (auto* game = dynamic_cast<GameScene*>(gameScene)) {
        game->saveGameStatus(true, false);
    }
}

void saveNovelSceneStatus(vq::Node* novelScene) {
    if (auto* novel = dynamic_cast<NovelScene*>(novelScene)) {
        novel->saveNovelStatus();
    }
}

void renewGameSceneFromTime(vq::Node* gameScene) {
    if (auto* game = dynamic_cast<GameScene*>(gameScene)) {
        game->renewStatusFromTime();
    }
}
