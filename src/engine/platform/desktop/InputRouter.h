#pragma once

#include "engine/base/Geometry.h"
#include "engine/event/Event.h"

#include <string>

namespace vq {

struct InputEvent;

// What one player action means to the engine, the same whether it came from
// the mouse and keyboard or from a scripted input file: touches and keys to
// the director's event dispatcher, typed text to the focused text field,
// background and foreground notices to the application.
namespace InputRouter {

// The mouse is finger 0.
void touch(TouchPhase phase, const Vec2& designPoint);
// Began and ended at the point, one right after the other.
void tap(const Vec2& designPoint);
// The back key (6): pressed and released.
void pressBack();
// Deletes a letter while a text field has the focus, else the back key.
void pressBackspace();
// Return: to the focused text field, else the return key.
void pressReturn();
// The mouse wheel turned by notches (positive away from the player) over the point.
void scroll(const Vec2& designPoint, float notches);
// Committed text to the focused text field. False when no field has the focus.
bool typeText(const std::string& text);
void enterBackground();
void enterForeground();

// Plays one scripted event. False when it went nowhere (text with no focused field).
bool play(const InputEvent& event);

} // namespace InputRouter

} // namespace vq
