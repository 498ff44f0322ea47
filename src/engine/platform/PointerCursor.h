#pragma once

#include <functional>

namespace vq {

// The mouse pointer on platforms that have one. Game code asks for it to be
// hidden (during auto-advance, say); the desktop window installs the handler
// that really hides it. Elsewhere the request is only remembered.
namespace PointerCursor {

void setHidden(bool hidden);
bool isHidden();
// The desktop window's part; an empty handler uninstalls it.
void setHandler(std::function<void(bool hidden)> handler);

} // namespace PointerCursor

} // namespace vq
