#pragma once

#include "engine/base/Ref.h"

#include <string>
#include <vector>

// One chapter of the settings file: its parts (first half, development part,
// second half, each with an optional B route), their buttons and start scenes.
// A part number of 0 means the chapter has no such part. A plain record,
// shared by reference from the registry's chapter list; the fields carry the
// settings file's keys (ChapterNo, FirstSceneNo, ...).
class ChapterData : public vq::Ref {
public:
    static ChapterData* create();
    bool init() { return true; }

    // Ending numbers; they share the number space of the part numbers.
    std::vector<int> _endNoList;
    int chapterNo = 0;
    std::string name;
    std::string title;
    int firstNo = 0;
    std::string firstImage;
    int firstSceneNo = 0;
    int first2No = 0;
    std::string first2Image;
    int first2SceneNo = 0;
    int gameNo = 0;
    std::string gameImage;
    int game2No = 0;
    std::string game2Image;
    int secondNo = 0;
    std::string secondImage;
    int secondSceneNo = 0;
    int second2No = 0;
    std::string second2Image;
    int second2SceneNo = 0;

    // The names the story scene reads the record by.
    int getFirstNo() const { return firstNo; }
    int getGameNo() const { return gameNo; }
    int getSecondNo() const { return secondNo; }
    const std::string& getName() const { return name; }
    const std::string& getTitle() const { return title; }

protected:
    // Protected so that chapters are made through create() and don't end up on the stack, where
    // reference counting would try to delete them.
    ChapterData() = default;
    // createAutoreleased constructs the object itself, so it needs friendship to reach the
    // protected constructor.
    template <typename T, typename... Args>
    friend T* vq::createAutoreleased(Args&&... args);
};
