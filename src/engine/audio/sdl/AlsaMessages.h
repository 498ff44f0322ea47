#pragma once

namespace vq {

// alsa-lib prints its complaints (an unknown PCM of the system's sound
// configuration, a card that is not there) straight to standard error while
// SDL opens the sound device, alarming a player over nothing. This sends
// them to the log as debug lines instead. The handler is set through the
// library SDL itself loads, so nothing links against ALSA; without it (or
// off Linux) this does nothing. Safe to call more than once.
void routeAlsaMessagesToLog();

} // namespace vq
