/*
 * Pairs each held panel with the character record GameManager gives for the number in its name.
 * The pairing is done afresh on every call and nothing is cached, so a record that comes or goes
 * shows in the next result.
 */
#include "game/MemberPanels.h"

#include "foundation/CharacterData.h"
#include "foundation/GameManager.h"

std::vector<vq::ui::Layout*> MemberPanels::layouts() const {
    std::vector<vq::ui::Layout*> list;
    list.reserve(_panels.size());
    forEachPanel([&list](vq::ui::Layout* panel) { list.push_back(panel); });
    return list;
}

int MemberPanels::numberOf(const std::string& name) {
    if (name.empty()) {
        return 0;
    }
    // Only the last character counts: "PanelChar6" gives 6, and a name ending in "12" gives 2.
    const char last = name.back();
    return last >= '0' && last <= '9' ? last - '0' : 0;
}

CharacterData* MemberPanels::memberOf(const vq::ui::Layout* panel) {
    return panel ? GameManager::getInstance()->getCharacter(numberOf(panel->getName())) : nullptr;
}

vq::ui::Layout* MemberPanels::find(int no) const {
    for (const auto& panel : _panels) {
        if (numberOf(panel->getName()) == no) {
            return panel.get();
        }
    }
    return nullptr;
}

MemberPanels::Team MemberPanels::team() const {
    Team team;
    forEachMember([&team](vq::ui::Layout* panel, CharacterData* member) {
        // Members beyond the arrays' room are passed over, so count stays a valid length for both
        // arrays.
        if (team.count < GameSimulation::MAX_MEMBERS) {
            team.members[static_cast<size_t>(team.count)] = member;
            team.panels[static_cast<size_t>(team.count)] = panel;
            ++team.count;
        }
    });
    return team;
}

int MemberPanels::joinedCount() const {
    int joined = 0;
    forEachMember([&joined](vq::ui::Layout*, const CharacterData* member) { joined += member->getIsNotJoin() ? 0 : 1; });
    return joined;
}
