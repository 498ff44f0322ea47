#pragma once

#include <string>
#include <vector>

// What the extras can show, from data/extras.json: the event pictures of the
// gallery and the music of the music room, in the order shown, each with its
// display name. The endings come from the chapters of the master data.
struct ExtrasCatalog {
    struct Entry {
        std::string id;   // a picture's file under pictures/, a track's audio list key
        std::string name; // shown to the player
    };
    std::vector<Entry> pictures;
    std::vector<Entry> tracks;

    static constexpr const char* FILE = "data/extras.json";
    // The catalog in the file; an entry without its id is left out, one
    // without a name shows its id, and a file that cannot be read gives an
    // empty catalog (each with a warning): the extras then show nothing.
    static ExtrasCatalog load(const std::string& file = FILE);
    // The same from a text, for the loader and for tests.
    static ExtrasCatalog parse(const std::string& text, const std::string& context);
};
