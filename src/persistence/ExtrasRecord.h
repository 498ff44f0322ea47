#pragma once

#include <string>

// What the extras show is noted here as the game plays: the event pictures
// the story shows and the music that starts anywhere. Both go into the common
// record (SaveCommonData::SeenPictureList, HeardTrackList), which is written
// with the next save of it.
namespace ExtrasRecord {

// A picture shown from pictures/ (its file name, e.g. "ev_promise.png").
void notePicture(const std::string& file);
// A music's audio list key.
void noteTrack(const std::string& key);
// Notes every music that AudioManager starts from now on; the application
// calls this once at launch, a test that wants the record kept calls it too.
void listen();

} // namespace ExtrasRecord
