// A tiny program on the engine's Application: a soft background, a title and a button that
// counts its clicks into a settings store. The engine tests drive it through automation.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/base/SettingsStore.h"

namespace {

class DemoApp final : public engine::Application {
  public:
    using Application::Application;

    bool applicationDidFinishLaunching() override {
        using namespace engine;
        setSettingsStore(&store_);
        store_.setStringForKey("greeting", "hello");
        store_.setBoolForKey("flag", true);
        auto scene = Scene::create();
        scene->setName("demo");
        scene->addChild(LayerColor::create({236, 240, 241, 255}), -1, "background");
        auto title = Label::createWithTTF("Sudoku", "OpenSans-Bold.ttf", 48);
        title->setTextColor({44, 62, 80, 255});
        title->setPosition(240, 600);
        scene->addChild(std::move(title), 0, "title");
        auto panel = Node::create();
        auto button = Button::create();
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize({200, 60});
        button->setPosition(100, 30);
        button->addChild(LayerColor::create({52, 152, 219, 255}, 200, 60), -1);
        button->setTitleText("Click");
        button->setTitleFontSize(24);
        button->addClickEventListener([this](Node*) {
            store_.setIntegerForKey("clicks", store_.getIntegerForKey("clicks", 0) + 1);
            std::cerr << "demo: click\n";
        });
        // A one-second clock, like the board's timer: the only thing that moves when idle.
        auto clock = Label::createWithTTF("0", "OpenSans-Bold.ttf", 24);
        clock->setTextColor({44, 62, 80, 255});
        clock->setPosition(240, 520);
        Label* clockLabel = scene->addChild(std::move(clock), 0, "lblClock");
        // ENGINE_DEMO_STILL leaves it stopped: a screen with no timer at all, where only
        // input and automation commands can wake the loop.
        if (!std::getenv("ENGINE_DEMO_STILL")) {
            clockLabel->schedule(
                [clockLabel, seconds = 0](float) mutable {
                    clockLabel->setString(std::to_string(++seconds));
                },
                1.0f, "clock");
        }
        panel->setPosition(140, 300);
        panel->addChild(std::move(button), 0, "btnHello");
        scene->addChild(std::move(panel), 0, "panel");
        getDirector()->runWithScene(std::move(scene));
        return true;
    }

    // Written so tests can tell when the run loop thinks the window went away and back.
    void applicationDidEnterBackground() override { std::cerr << "demo: background\n"; }
    void applicationWillEnterForeground() override { std::cerr << "demo: foreground\n"; }
    // Whether drawing the window pulled in a GL library (still mapped until SDL_Quit).
    void applicationWillTerminate() override {
        std::ifstream maps("/proc/self/maps");
        for (std::string line; std::getline(maps, line);) {
            if (line.find("/libGL") != std::string::npos) {
                std::cerr << "demo: GL loaded\n";
                break;
            }
        }
    }

  private:
    engine::MemorySettingsStore store_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = engine::parseAppOptions(argc, argv, &error);
    if (!options) {
        std::cerr << "engine_demo: " << error << "\n" << engine::appUsage();
        return 2;
    }
    DemoApp app(*options);
    return app.run();
}
