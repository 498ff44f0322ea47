#include "foundation/ServiceHandoffs.h"

#include "story/NovelScene.h"

// Each body becomes the one call named beside its declaration when the
// class behind it is built; until then they do nothing.

void saveChapterSceneStatus(vq::Node* /*chapterScene*/) {}

void saveGameSceneStatus(vq::Node* /*gameScene*/) {}

void saveNovelSceneStatus(vq::Node* novelScene) {
    if (auto* novel = dynamic_cast<NovelScene*>(novelScene)) {
        novel->saveNovelStatus();
    }
}

void renewGameSceneFromTime(vq::Node* /*gameScene*/) {}
