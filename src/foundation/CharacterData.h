#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

// One person of the development game: the hero (No 1) or a team member.
// The registry holds one record per number for the whole run; saves copy
// the play fields in and out of these same objects.
class CharacterData : public vq::Ref {
public:
    // Any int may arrive from a restored save; readers handle unknown values.
    enum CONDITION_TYPE : int {
        CONDITION_SLUMP = -1,
        CONDITION_NORMAL = 0,
        CONDITION_TOP = 1,
        CONDITION_SPECIAL = 99,
    };

    // Members never hold more than this many tasks, whatever their level.
    static constexpr int MAX_MEMBER_RESERVE_TASK = 17;
    // The longest condition the development game gives (a drink's top form;
    // a bonus gives at most as long): the bound a saved condition time is read into.
    static constexpr float LONGEST_CONDITION_TIME = 420.0f;

    static CharacterData* create();

    // Experience thresholds: entry n is the lifetime task count that lifts
    // level n to n + 1. Filled from the settings file, never saved.
    std::vector<int32_t> ExpTable;

    ~CharacterData() override;

    virtual int getNo() const;
    virtual void setNo(int no);
    virtual std::string getName() const;
    virtual void setName(std::string name);
    virtual std::string getFullName() const;
    virtual void setFullName(std::string fullName);
    // The markup's name commands, read alike by the story and the award texts:
    // "c" stands for the name, "cf" for the full name ("" for any other
    // command), of the character whose number the option "no" holds, read as
    // atoi would but held to the int range.
    static bool isNameCommand(const std::string& name);
    static int readCharacterNo(const std::string& text);
    std::string getNameForCommand(const std::string& name) const;
    virtual std::string getVoice() const;
    virtual void setVoice(std::string voice);
    virtual std::string getBaseColor() const;
    virtual void setBaseColor(std::string baseColor);
    virtual int getLv() const;
    virtual void setLv(int lv);
    virtual int getTask() const;
    virtual void setTask(int task);
    virtual int getClearedTask() const;
    virtual void setClearedTask(int clearedTask);
    virtual int getSumClearedTask() const;
    virtual void setSumClearedTask(int sumClearedTask);
    virtual float getNowTaskProcess() const;
    virtual void setNowTaskProcess(float nowTaskProcess);
    virtual CONDITION_TYPE getCondition() const;
    virtual void setCondition(CONDITION_TYPE condition);
    virtual float getConditionTime() const;
    virtual void setConditionTime(float conditionTime);
    virtual int getEnjoyment() const;
    virtual void setEnjoyment(int enjoyment);
    virtual int getUseDrinkCount() const;
    virtual void setUseDrinkCount(int useDrinkCount);
    virtual int getMaxReserveTask() const;
    virtual void setMaxReserveTask(int maxReserveTask);
    virtual bool getIsNotJoin() const;
    virtual void setIsNotJoin(bool isNotJoin);
    virtual bool init();

    // The condition when nothing else applies (the same in every chapter so far).
    virtual CONDITION_TYPE getDefaultCondition(int chapterNo) const;
    // Prepares a team member for a development part; reset starts it afresh.
    virtual void setStatus(int chapterNo, bool reset);
    // The hero's counterpart: the hero keeps the tasks on his desk.
    virtual void setHeroStatus(int chapterNo, bool reset);
    // Working speed in percent of one task per second.
    virtual float getProcessRate(CONDITION_TYPE condition) const;
    virtual float getProcessRate() const;
    // Display name of the current condition; "" for an unknown value.
    virtual std::string getConditionName() const;
    // Whether the lifetime task count has reached the next level's threshold.
    // Changes nothing; the caller raises the level.
    virtual bool checkLvUp() const;

protected:
    CharacterData() = default;
    template <typename T, typename... Args>
    friend T* vq::createAutoreleased(Args&&... args);

private:
    int _no = 0;
    std::string _name;
    std::string _fullName;
    std::string _voice;
    std::string _baseColor;
    int _lv = 1;
    int _task = 0;
    int _clearedTask = 0;
    int _sumClearedTask = 0;
    float _nowTaskProcess = 0;
    CONDITION_TYPE _condition = CONDITION_NORMAL;
    float _conditionTime = 0;
    int _enjoyment = 0;
    int _useDrinkCount = 0;
    int _maxReserveTask = 0;
    bool _isNotJoin = false;
};
