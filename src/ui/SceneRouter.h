#pragma once

#include <functional>
#include <string>

namespace vq {
class Scene;
}

// The big scenes a change of scene can lead to. The numbers are the loading
// scene's next-scene types as the scene scripts' "end" command and the save
// records give them.
enum class SceneKind : int {
    Chapter = 1, // the chapter select
    Novel = 2,   // a story part
    Game = 9,    // a development part
};

// How the loading scene ends: on its own, or behind the host's rectangle ad
// until the player presses OK. The numbers are the scripts' ad types.
enum class LoadingAd : int {
    None = 0,
    Wait = 1,
};

// One change of the big scene, with what the loading scene shows on the way.
struct SceneChange {
    SceneKind next = SceneKind::Chapter;
    LoadingAd ad = LoadingAd::None;
    int infoType = 0;      // kept for callers; the loading scene does not read it
    bool isSaved = false;  // the loading scene plays its "saved" mark
    float fadeTime = 1.0f; // the fade into the loading scene
    // The program's first scene (an author's start at a story scene): shown
    // at once, with no fade from a scene before it.
    bool first = false;
};

// The seam between the story, the development part and the title, loading
// and chapter select scenes, which live in layers side by side and never
// name each other. A scene asks for a change of scene here; the application
// fills in at start-up who makes each kind of scene, how a new one prepares
// itself, and who shows the change (the loading scene). The chapter select
// needs no route: the loading scene, in its layer, makes it itself.
class SceneRouter {
public:
    struct Route {
        std::function<vq::Scene*()> create;
        // The new scene's preparation step; runs on the loading scene's
        // thread (see ui/ScenePreparation.h for what it may do there).
        std::function<void(vq::Scene*)> prepare;
    };
    using Transition = std::function<bool(const SceneChange&)>;
    // Starts the story at a position a save slot holds (an opaque string the
    // story wrote); false when it cannot.
    using PositionStart = std::function<bool(const std::string&)>;

    static void setRoute(SceneKind kind, Route route);
    static void setTransition(Transition transition);
    static void setPositionStart(PositionStart start);
    // Forgets every route and the transition (tests of a program without them).
    static void clear();

    // A new scene of this kind, or nullptr when the kind is none of
    // SceneKind's or nobody made it a route (a warning: the program forgot
    // its start-up).
    static vq::Scene* createScene(SceneKind kind);
    // Runs the route's preparation of a scene made by createScene; safe on
    // the preparation thread.
    static void prepareScene(SceneKind kind, vq::Scene* scene);
    // Shows the change through the transition; false (with a warning) when
    // there is none or it could not be made.
    static bool changeScene(const SceneChange& change);

    // Starts the story at a slot's position, from a screen that does not know
    // the story (the title, the chapter select); false (with a warning) when
    // no story is installed or it refused the position.
    static bool startFromPosition(const std::string& position);

    static bool isKnown(SceneKind kind);
};
