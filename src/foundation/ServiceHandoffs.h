#pragma once

// The foundation's calls into scenes and services of other subsystems that
// are not part of the build yet, kept in one place so that each is a single
// line to wire once its class exists.

namespace vq {
class Node;
}

// Going to the background: the running main layer saves its state.
void saveChapterSceneStatus(vq::Node* chapterScene); // ChapterScene::saveChapterStatus()
void saveGameSceneStatus(vq::Node* gameScene);       // GameScene::saveGameStatus(true, false)
void saveNovelSceneStatus(vq::Node* novelScene);     // NovelScene::saveNovelStatus()
// Back in the foreground: the development game catches up on the time away.
void renewGameSceneFromTime(vq::Node* gameScene);    // GameScene::renewStatusFromTime()
