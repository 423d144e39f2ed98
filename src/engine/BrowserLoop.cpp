// The run loop in a browser page: the browser calls one frame per animation frame; the game
// handles what arrived since, moves its clock and draws only when something changed. Also
// the page's test hook into the automation protocol.
#include "engine/Application.h"

#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten.h>

#include <optional>
#include <string>

#include "engine/Automation.h"
#include "engine/Director.h"

namespace engine {

int Application::loopBrowser() {
    Director& d = *director_;
    // As in a window: the page shows the first real screen, never an empty one.
    d.tick(0);
    for (int n = 0; n < 4 && d.hasPendingScene(); ++n) {
        d.tick(0);
    }
    d.drawFrame();
    d.showWindow();
    window_.lastFrame = d.getClock().now();
    // The page's frames run this from now on; main's stack stays as it is meanwhile.
    emscripten_set_main_loop_arg([](void* app) { static_cast<Application*>(app)->browserFrame(); },
                                 this, 0, 1);
    return 0;
}

void Application::browserFrame() {
    Director& d = *director_;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        handleWindowEvent(ev, window_);
    }
    if (d.isEnding()) {
        // A page cannot close itself; the game rests on its last frame.
        emscripten_cancel_main_loop();
        return;
    }
    if (window_.background) {
        return;
    }
    double now = d.getClock().now();
    bool due =
        d.isAnimating() || d.timeUntilNextTimer() <= 0 || d.needsRedraw() || window_.answerNow;
    window_.answerNow = false;
    if (!due) {
        return;
    }
    float dt = static_cast<float>(now - window_.lastFrame);
    window_.lastFrame = now;
    d.tick(dt);
    if (d.needsRedraw()) {
        d.drawFrame();
    }
}

}  // namespace engine

// One automation command from the page's scripts (the browser tests drive the real page
// with it), answered as the desktop's --automation answers on standard output.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sudoku_automation(const char* line) {
    static std::optional<engine::Automation> automation;
    static std::string reply;
    engine::Application* app = engine::Application::getInstance();
    engine::Director* director = app ? app->getDirector() : nullptr;
    if (!director) {
        reply = R"({"ok": false, "error": "the game is not running"})";
        return reply.c_str();
    }
    if (!automation) {
        automation.emplace(*director);
    }
    reply = automation->execute(line ? line : "").value_or("");
    return reply.c_str();
}

#endif
