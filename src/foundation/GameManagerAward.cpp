// Award states: raising them and computing the awards the registry can judge.

#include "foundation/GameManager.h"

void GameManager::setAwardState(int no, bool save, AwardData::AwardStateType state) {
    (void)no; (void)save; (void)state;
}

void GameManager::checkUnlockAward(bool save, AwardData::AwardStateType /*state*/) { (void)save; }
