#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vq {

class Action;
class Node;

// Steps every running action once a frame. Actions run per target in the
// order they were started. While it steps, callbacks may remove nodes, stop
// actions or start new ones: removed actions stop at once, the others still
// get this frame's step, and actions started during a step begin with the
// next frame.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Starts the action on the target (retained while it runs).
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;
        std::vector<Action*> actions; // retained; null where one was removed mid-step
        bool paused = false;
        bool hasHoles = false;
    };

    Element* find(const Node* target) const;
    void detach(Element* element, size_t index);
    void compact(Element* element);
    void eraseElement(Element* element);
    void sweepErased();

    // Erased elements stay in the list (their target null) until a sweep, so
    // that stopping the actions of thousands of nodes one by one costs each
    // removal a constant and not a search of the whole list.
    std::vector<Element*> _elements;
    size_t _erasedCount = 0;
    std::unordered_map<const Node*, Element*> _byTarget;
    uint64_t _frame = 1;
    bool _updating = false;
};

} // namespace vq
