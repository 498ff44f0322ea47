#pragma once

namespace vq {
class Node;
}

// A scene's main layer that hears of the app going to the background and
// coming back, the way a pause and a resume travel down a scene tree: the
// application asks the running scene's listener, whichever scene it is, and
// needs to know none of them. A listener is registered while it exists.
// Main thread only.
class AppLifecycleListener {
public:
    AppLifecycleListener(const AppLifecycleListener&) = delete;
    AppLifecycleListener& operator=(const AppLifecycleListener&) = delete;

    // Going to the background: keep what the player would lose if the app
    // were closed there.
    virtual void applicationDidEnterBackground() = 0;
    // Back in the foreground: catch up on the time away (most have nothing to do).
    virtual void applicationWillEnterForeground() {}

    // The node that listens (the layer itself).
    vq::Node* getListeningNode() const { return _node; }
    // The listener that is a child of `scene`, else nullptr (the title and
    // the loading scene have none).
    static AppLifecycleListener* findIn(const vq::Node* scene);

protected:
    explicit AppLifecycleListener(vq::Node* node);
    virtual ~AppLifecycleListener();

private:
    vq::Node* _node;
};
