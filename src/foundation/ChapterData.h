/*
 * Declares a reference-counted record for one chapter, created empty through create() and then
 * filled field by field. Part numbers, images and scene numbers are private behind virtual
 * accessors, while the list of endings is a public vector that callers fill and read directly. A
 * part is described by several separate fields, and its number is the one that says whether the
 * others count.
 */
#pragma once

#include "engine/base/Ref.h"

#include <string>
#include <vector>

// One chapter of the settings file: its parts (first half, development part,
// second half, each with an optional B route), their buttons and start scenes.
// A part number of 0 means the chapter has no such part.
class ChapterData : public vq::Ref {
public:
    static ChapterData* create();

    // Ending numbers; they share the number space of the part numbers.
    std::vector<int> _endNoList;

    ~ChapterData() override;

    virtual int getChapterNo() const;
    virtual void setChapterNo(int chapterNo);
    virtual std::string getName() const;
    virtual void setName(std::string name);
    virtual std::string getTitle() const;
    virtual void setTitle(std::string title);
    virtual int getFirstNo() const;
    virtual void setFirstNo(int firstNo);
    virtual std::string getFirstImage() const;
    virtual void setFirstImage(std::string firstImage);
    virtual int getFirstSceneNo() const;
    virtual void setFirstSceneNo(int firstSceneNo);
    virtual int getFirst2No() const;
    virtual void setFirst2No(int first2No);
    virtual std::string getFirst2Image() const;
    virtual void setFirst2Image(std::string first2Image);
    virtual int getFirst2SceneNo() const;
    virtual void setFirst2SceneNo(int first2SceneNo);
    virtual int getGameNo() const;
    virtual void setGameNo(int gameNo);
    virtual std::string getGameImage() const;
    virtual void setGameImage(std::string gameImage);
    virtual int getGame2No() const;
    virtual void setGame2No(int game2No);
    virtual std::string getGame2Image() const;
    virtual void setGame2Image(std::string game2Image);
    virtual int getSecondNo() const;
    virtual void setSecondNo(int secondNo);
    virtual std::string getSecondImage() const;
    virtual void setSecondImage(std::string secondImage);
    virtual int getSecondSceneNo() const;
    virtual void setSecondSceneNo(int secondSceneNo);
    virtual int getSecond2No() const;
    virtual void setSecond2No(int second2No);
    virtual std::string getSecond2Image() const;
    virtual void setSecond2Image(std::string second2Image);
    virtual int getSecond2SceneNo() const;
    virtual void setSecond2SceneNo(int second2SceneNo);
    virtual bool init();

protected:
    // Protected so that chapters are made through create() and don't end up on the stack, where
    // reference counting would try to delete them.
    ChapterData() = default;
    // createAutoreleased constructs the object itself, so it needs friendship to reach the
    // protected constructor.
    template <typename T, typename... Args>
    friend T* vq::createAutoreleased(Args&&... args);

private:
    int _chapterNo = 0;
    std::string _name;
    std::string _title;
    // Every part number starts at 0, so a fresh chapter has no parts until the setters supply
    // them; a part left out of the data needs no special handling.
    int _firstNo = 0;
    std::string _firstImage;
    int _firstSceneNo = 0;
    // The B route repeats the number, image and scene of the main route, each with its own
    // default.
    int _first2No = 0;
    std::string _first2Image;
    int _first2SceneNo = 0;
    int _gameNo = 0;
    std::string _gameImage;
    int _game2No = 0;
    std::string _game2Image;
    int _secondNo = 0;
    std::string _secondImage;
    int _secondSceneNo = 0;
    int _second2No = 0;
    std::string _second2Image;
    int _second2SceneNo = 0;
};
