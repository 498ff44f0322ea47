#pragma once

#include "story/EventData.h"

#include <cstddef>
#include <string>
#include <vector>

// The pictures a scene script will show, so that the story's preparation can
// decode them on the loading scene instead of in the frame that first shows
// one (a background or a figure decodes in 5-7 ms on a phone's browser).
namespace ScenePictures {

// What preloading may hold of decoded pixels for one scene (width x height x 4
// bytes per picture, read from its header): 48 MiB, about a dozen backgrounds
// and twenty figures. Pictures past it are decoded when they are first shown.
constexpr size_t kPreloadBudgetBytes = 48u * 1024 * 1024;

// The picture names of the opening background, each `bgset`, the pictures of
// each `charset`'s figure layout (its sprites and image tracks) and each
// `picset`, in the order the script first names them, each once. Any thread:
// reads layout files only.
std::vector<std::string> namedPictures(const std::string& initBg, const EventDataList& events);

// The decoded size of a PNG from its header (0 when the file is missing or
// not a PNG: such a picture is left to load when shown).
size_t decodedBytes(const std::string& picture);

// Decodes the named pictures into the texture cache until the budget is
// spent, one picture a frame (BackgroundWork::runSlice) in a browser page; at
// once elsewhere. Returns the names it asked for.
std::vector<std::string> preload(const std::vector<std::string>& pictures, size_t budgetBytes = kPreloadBudgetBytes);

// Whether the story's preparation preloads its pictures where it runs: only
// where it runs on the main thread in background work (a browser page, one
// picture a frame while the loading screen is up). The desktop's preparation
// thread does not: the loading scene waits for it, and a headless run counts
// frames, so decoding there would move every frame-numbered screenshot by as
// long as the decoding took on that machine. The desktop decodes on first
// show, as it always has.
bool preloadsHere();

// The story's preparation step: preloads the script's pictures where
// preloadsHere() allows.
void prepare(const std::string& initBg, const EventDataList& events);

} // namespace ScenePictures
