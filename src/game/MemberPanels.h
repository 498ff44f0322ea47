#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/Layout.h"
#include "game/GameSimulation.h"

#include <array>
#include <string>
#include <vector>

class CharacterData;

// The member panels of the development part ("PanelChar2" to "PanelChar6"),
// each standing for the team member its name's last digit numbers. Only
// panels whose member has a record are held; the scene draws them, this
// finds them and their members.
class MemberPanels {
public:
    // The members the simulation steps: at most MAX_MEMBERS, in panel order.
    struct Team {
        std::array<CharacterData*, GameSimulation::MAX_MEMBERS> members{};
        std::array<vq::ui::Layout*, GameSimulation::MAX_MEMBERS> panels{};
        int count = 0;
    };

    void add(vq::ui::Layout* panel) { _panels.emplace_back(panel); }
    void assign(const std::vector<vq::ui::Layout*>& panels) { _panels.assign(panels.begin(), panels.end()); }
    std::vector<vq::ui::Layout*> layouts() const;
    size_t size() const { return _panels.size(); }

    // The member number a panel's name ends in; 0 for a name without one.
    static int numberOf(const std::string& name);
    // The record of the panel's member in the registry, or nullptr.
    static CharacterData* memberOf(const vq::ui::Layout* panel);
    vq::ui::Layout* find(int no) const;
    Team team() const;
    // The members who join this chapter.
    int joinedCount() const;

    // f(panel) for every panel.
    template <typename F>
    void forEachPanel(F&& f) const {
        for (const auto& panel : _panels) {
            f(panel.get());
        }
    }
    // f(panel, member) for every panel whose member has a record.
    template <typename F>
    void forEachMember(F&& f) const {
        for (const auto& panel : _panels) {
            if (CharacterData* member = memberOf(panel.get())) {
                f(panel.get(), member);
            }
        }
    }

private:
    std::vector<vq::RefPtr<vq::ui::Layout>> _panels;
};
