#pragma once

#include <string>

namespace vq {
class Node;
}

// The extras, over the title or the chapter select: a gallery of the event
// pictures seen (the unseen as locked tiles; a tap shows one whole), a music
// room of the music heard (play, stop, the name of what plays) and the list
// of the endings reached with their chapter. What was seen and heard is in
// the common record (ExtrasRecord); what there is to see, in ExtrasCatalog.
// Leaving gives the screen its own music back.
namespace ExtrasLayer {

constexpr const char* LAYER_NAME = "ExtrasLayer";
// The picture shown whole over the gallery.
constexpr const char* PICTURE_VIEW = "PictureView";

// Opens the extras on the gallery over parent (a scene's layer), whose own
// music is screenMusic (an audio list key). Nothing when already open there.
vq::Node* open(vq::Node* parent, const std::string& screenMusic);
// What the back key does while the extras are open over parent: closes the
// picture shown whole, else the extras. False when they are not open.
bool closeFrom(vq::Node* parent);

} // namespace ExtrasLayer
