#pragma once

namespace vq {
class Node;
}

namespace dialogparts {

// Stores what the options dialog shows (volumes, flash effects, frame rate)
// in the audio manager, the game state and the common save, then closes it.
// The Close button and the back key both end the dialog this way, so an
// option the player moved is never lost by the way the dialog was left.
void commitConfig(vq::Node* configLayer);

} // namespace dialogparts
