#pragma once

// The foundation's calls into the scenes when the app goes to the background
// and comes back, kept in one place so that the lifecycle code needs no scene
// headers of its own.

namespace vq {
class Node;
}

// Going to the background: the running main layer saves its state.
void saveChapterSceneStatus(vq::Node* chapterScene); // ChapterScene::saveChapterStatus()
void saveGameSceneStatus(vq::Node* gameScene);       // GameScene::saveGameStatus(true, false)
void saveNovelSceneStatus(vq::Node* novelScene);     // NovelScene::saveNovelStatus()
// Back in the foreground: the development game catches up on the time away.
void renewGameSceneFromTime(vq::Node* gameScene);    // GameScene::renewStatusFromTime()
