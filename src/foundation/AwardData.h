#pragma once

#include "engine/base/Ref.h"

#include <string>
#include <vector>

// One award of the awards file, with its texts in the device language: a
// plain record, shared by reference from the registry's award list.
class AwardData : public vq::Ref {
public:
    // Ordered: a state only ever rises. The numbers are those stored in the
    // saves; stored() and stateOf() are the crossing between the two. The
    // names are the class's own too (AwardData::AWARD_STATE_UNLOCKED).
    enum class AwardStateType : int {
        AWARD_STATE_HIDDEN = 0,       // 0 and 1: not listed
        AWARD_STATE_HIDDEN_2 = 1,
        AWARD_STATE_SECRET = 2,       // listed as "？？？？？"
        AWARD_STATE_LOCKED = 3,       // 3 to 6: listed, not yet earned
        AWARD_STATE_LOCKED_MAX = 6,
        AWARD_STATE_UNLOCKED = 7,     // earned, announcement pending
        AWARD_STATE_UNUSED = 8,       // never set by the game; shown as locked
        AWARD_STATE_OBTAINED = 9,     // earned and announced
    };
    using enum AwardStateType;
    static constexpr int stored(AwardStateType state) { return static_cast<int>(state); }
    static constexpr AwardStateType stateOf(int stored) { return static_cast<AwardStateType>(stored); }

    static AwardData* create();
    bool init() { return true; }

    int no = 0;
    std::string name;
    std::string description;
    AwardStateType state = AWARD_STATE_HIDDEN;

    // The names the award dialog and the save layer read and set the record
    // by; new code uses the fields.
    int getNo() const { return no; }
    const std::string& getName() const { return name; }
    const std::string& getDescription() const { return description; }
    AwardStateType getState() const { return state; }
    void setState(AwardStateType value) { state = value; }
    // The award's texts in each language it has ("ja", "en"), kept so that
    // useLanguage can show another one without reading the file again.
    void setTexts(const std::string& language, std::string shownName, std::string shownDescription);
    // Shows the texts of that language where the award has them; else it keeps its own.
    void useLanguage(const std::string& language);

protected:
    AwardData() = default;
    template <typename T, typename... Args>
    friend T* vq::createAutoreleased(Args&&... args);

private:
    struct Texts {
        std::string language, name, description;
    };
    std::vector<Texts> _texts;
};
