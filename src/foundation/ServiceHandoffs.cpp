#include "foundation/ServiceHandoffs.h"

#include "game/GameScene.h"
#include "scenes/ChapterScene.h"
#include "story/NovelScene.h"

// Each body becomes the one call named beside its declaration when the
// class behind it is built; until then they do nothing.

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
