#pragma once

namespace vq {
class Node;
}

namespace dialogparts {

// The options dialog's second page: text speed, auto-advance speed, the
// message window's opacity and "skip unread text". A button at the foot of
// the dialog turns between the pages. Every change is applied at once (the
// running story hears PlayOptions::EVENT_CHANGED) and saved with the rest
// of the options when the dialog closes.
void addPlayOptionsPage(vq::Node* configRoot, int theme);

} // namespace dialogparts
