/*
 * Keeps the running actions grouped by target and steps them once a frame. Each target has one
 * Element, held in a list that fixes the stepping order and in a map for lookup by node. While
 * update() walks the lists, removal only leaves null slots and new actions wait for the next
 * frame, so the indices in use stay valid; the end of update() closes the gaps and deletes empty
 * elements. Outside a step, slots are erased at once, and an element whose target is null is
 * merely waiting to be swept.
 */
#include "engine/action/ActionManager.h"

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace vq {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Removing the actions may only mark elements as erased; the sweep then deletes those still in
    // the list.
    removeAllActions();
    sweepErased();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto found = _byTarget.find(target);
    return found == _byTarget.end() ? nullptr : found->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager::addAction: %s is null", action ? "the target" : "the action");
        return;
    }
    // Both pointers set means the action is still running: stop() lets the target go, so a stopped
    // action passes this test and can be added again.
    if (action->getOriginalTarget() && action->getTarget()) {
        log("ActionManager::addAction: the action already runs on a node; run a clone instead");
        return;
    }
    Element* element = find(target);
    if (!element) {
        element = new Element;
        element->target = target;
        _elements.push_back(element);
        _byTarget[target] = element;
    }
    // The `paused` argument counts only for the first running action; later ones take on the state
    // the element already has.
    if (getNumberOfRunningActionsInTarget(target) == 0) {
        // A fresh start (also for an element emptied earlier in this step).
        element->paused = paused;
    }
    action->retain();
    // Stamped with the current frame when added from a callback, so that update() passes over it
    // until the next frame.
    action->_addedInFrame = _updating ? _frame : 0;
    element->actions.push_back(action);
    action->startWithTarget(target);
}

// Takes one action out of its element. The slot is emptied before stop() so that code run from
// there no longer finds the action, and the manager's reference is dropped last, which may destroy
// it.
void ActionManager::detach(Element* element, size_t index) {
    Action* action = element->actions[index];
    if (_updating) {
        element->actions[index] = nullptr;
        element->hasHoles = true;
    } else {
        element->actions.erase(element->actions.begin() + static_cast<std::ptrdiff_t>(index));
    }
    action->stop();
    action->release();
}

void ActionManager::compact(Element* element) {
    if (element->hasHoles) {
        std::erase(element->actions, nullptr);
        element->hasHoles = false;
    }
}

// Unlinks an element outside a step: a null target marks it as dead, and its memory stays until a
// sweep. With 100 elements the 65th removal sweeps (65 > 64 and 130 > 100); with 200 it takes the
// 101st (202 > 200).
void ActionManager::eraseElement(Element* element) {
    _byTarget.erase(element->target);
    element->target = nullptr;
    ++_erasedCount;
    // Swept once they outnumber the live ones: linear in all removals together.
    if (_erasedCount > 64 && _erasedCount * 2 > _elements.size()) {
        sweepErased();
    }
}

void ActionManager::sweepErased() {
    if (_erasedCount == 0) {
        return;
    }
    std::erase_if(_elements, [](Element* element) {
        if (element->target) {
            return false;
        }
        delete element;
        return true;
    });
    _erasedCount = 0;
}

void ActionManager::removeAllActions() {
    for (Element* element : std::vector<Element*>(_elements)) {
        if (element->target) {
            removeAllActionsFromTarget(element->target);
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) {
        return;
    }
    // stop() may run code that touches this list; take it out first.
    std::vector<Action*> actions;
    // During a step the element must stay, since update() may be walking it, so its slots are
    // copied and nulled. Otherwise the list is swapped out and the element erased; that may delete
    // it at once, so it must not be used after this.
    if (_updating) {
        actions = element->actions;
        std::fill(element->actions.begin(), element->actions.end(), nullptr);
        element->hasHoles = true;
    } else {
        actions.swap(element->actions);
        eraseElement(element);
    }
    for (Action* action : actions) {
        if (action) {
            action->stop();
            action->release();
        }
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    // Looked up by the original target. An action that is not in that node's list is left alone,
    // with no stop() and no release.
    Element* element = find(action->getOriginalTarget());
    if (!element) {
        return;
    }
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it != element->actions.end()) {
        detach(element, static_cast<size_t>(it - element->actions.begin()));
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    // INVALID_TAG is what every untagged action carries, so it is refused rather than matching
    // them all. Otherwise the earliest added match goes, and only that one.
    if (!element || tag == Action::INVALID_TAG) {
        return;
    }
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            detach(element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element || tag == Action::INVALID_TAG) {
        return;
    }
    for (size_t i = 0; i < element->actions.size();) {
        Action* action = element->actions[i];
        if (action && action->getTag() == tag) {
            // Outside a step detach() closes the gap, so the next action moves into index i and i
            // must not advance. During a step the slot stays as a null and the loop moves on.
            const bool shrinks = !_updating;
            detach(element, i);
            if (shrinks) {
                continue;
            }
        }
        ++i;
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = find(target);
    if (!element || tag == Action::INVALID_TAG) {
        return nullptr;
    }
    for (Action* action : element->actions) {
        if (action && action->getTag() == tag) {
            return action;
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (!element) {
        return 0;
    }
    // Null slots left by removals in the current step do not count, so a target whose actions were
    // all removed reports 0 and addAction() treats it as a fresh start.
    return element->actions.size() - static_cast<size_t>(std::count(element->actions.begin(), element->actions.end(),
                                                                     static_cast<Action*>(nullptr)));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const Element* element : _elements) {
        if (element->target) {
            count += getNumberOfRunningActionsInTarget(element->target);
        }
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) {
        element->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    _updating = true;
    // Elements are only appended during a step, never erased, so this count and the indices hold.
    // Targets that get their first action from a callback lie past the count and start next frame.
    const size_t elementCount = _elements.size();
    for (size_t e = 0; e < elementCount; ++e) {
        Element* element = _elements[e];
        // An erased element has an empty list, so this test also keeps its null target from being
        // used below.
        if (element->paused || element->actions.empty()) {
            continue;
        }
        // Keeps the node alive while its actions run, even if one of them removes it.
        Node* target = element->target;
        target->retain();
        // The size is read anew on each pass because callbacks may append to this list.
        for (size_t i = 0; i < element->actions.size(); ++i) {
            Action* action = element->actions[i];
            if (!action || action->_addedInFrame == _frame) {
                continue;
            }
            // The step may remove the action from its own callback; this extra reference keeps it
            // alive for the checks that follow.
            action->retain();
            action->step(dt);
            // Still in its slot (not stopped by its own callbacks) and finished.
            if (i < element->actions.size() && element->actions[i] == action && action->isDone()) {
                detach(element, i);
            }
            action->release();
            // Paused by one of its own actions: the remaining ones wait until the target is
            // resumed.
            if (element->paused) {
                break;
            }
        }
        target->release(); // may destroy the node, which empties its element
    }
    _updating = false;
    // Moving to the next frame number lets the actions added during this step run in the next one.
    ++_frame;
    // Drop the holes and the elements that ran out of actions (keeping the
    // order in which targets started, so that frames stay predictable).
    std::erase_if(_elements, [this](Element* element) {
        compact(element);
        if (!element->actions.empty()) {
            return false;
        }
        // Elements without a target have already left the map. This pass deletes them too, which
        // is why the erased count can go back to zero.
        if (element->target) {
            _byTarget.erase(element->target);
        }
        delete element;
        return true;
    });
    _erasedCount = 0;
}

} // namespace vq
