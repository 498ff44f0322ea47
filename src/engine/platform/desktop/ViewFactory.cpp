#include "engine/platform/Application.h"
#include "engine/platform/View.h"
#include "engine/platform/desktop/HeadlessView.h"
#include "engine/platform/desktop/WindowView.h"

namespace vq {

// The view the running application asks for. Without an application (tools,
// tests that draw a scene) or in a headless run it is the offscreen view.
View* View::create(const std::string& title) {
    const Application* app = Application::getInstance();
    const RunConfig config = app ? app->getRunConfig() : RunConfig{};
    if (!app || config.headless) {
        return HeadlessView::create(title, config.frameSize);
    }
    return WindowView::create(title, config.frameSize);
}

} // namespace vq
