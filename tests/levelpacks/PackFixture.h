// Fixture of the level-pack screen tests: a headless director over the game's resources and
// a fresh in-memory store, the game's fonts, a recording host, and taps by node name.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../support/HeadlessGame.h"
#include "core/GameStateManager.h"
#include "engine/Automation.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/FileUtils.h"
#include "gui/levelpacks/LevelPackScene.h"
#include "gui/levelpacks/TouchSceneLayer.h"
#include "platform/bridge/FakeHost.h"

namespace packtest {

class PackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        director = testsupport::startHeadlessGame(files, store);
        ASSERT_NE(director, nullptr);
        host = std::make_unique<platform::FakeHost>();
        automation = std::make_unique<engine::Automation>(*director);
        state = std::make_unique<core::GameStateManager>(store, files);
    }

    void TearDown() override {
        automation.reset();
        testsupport::stopHeadlessGame(director);
        host.reset();
    }

    // Runs `scene` (replacing whatever is shown) and lets its entering finish.
    void show(std::unique_ptr<engine::Scene> scene) {
        if (director->getRunningScene()) {
            director->replaceScene(std::move(scene));
        } else {
            director->runWithScene(std::move(scene));
        }
        director->advance(0.05);
    }
    gui::TouchSceneLayer* openOverview() {
        show(gui::TouchSceneLayer::createScene());
        return overview();
    }
    gui::LevelPackScene* openLevels(core::GAME_MODE mode) {
        state->setGameMode(mode);
        show(gui::LevelPackScene::createScene(1, "test"));
        return levels();
    }
    template <class T>
    T* screen(const char* name) const {
        engine::Scene* s = director->getContentScene();
        return s ? s->getChildByName<T>(name) : nullptr;
    }
    gui::TouchSceneLayer* overview() const {
        return screen<gui::TouchSceneLayer>("TouchSceneLayer");
    }
    gui::LevelPackScene* levels() const { return screen<gui::LevelPackScene>("LevelPackScene"); }
    // The name of the screen shown once every slide has finished.
    std::string shownScreen() {
        director->advance(0.6);
        engine::Scene* s = director->getContentScene();
        return s && s->getChildrenCount() > 0 ? s->getChildren()[0]->getName() : "";
    }
    bool tap(const std::string& name) {
        auto reply = automation->execute("tap " + name);
        const bool ok = reply && reply->find("\"ok\":true") != std::string::npos;
        director->advance(1.0 / 60);
        return ok;
    }
    // The tap alone, before any frame runs (a scene switch it asks for is still pending).
    bool tapNow(const std::string& name) {
        auto reply = automation->execute("tap " + name);
        return reply && reply->find("\"ok\":true") != std::string::npos;
    }
    void backKey() {
        director->handleKey(engine::KeyCode::KEY_BACK, true);
        director->handleKey(engine::KeyCode::KEY_BACK, false);
        director->advance(1.0 / 60);
    }
    // A finger put down at `from`, moved to `to` in steps, and lifted there.
    void drag(engine::Vec2 from, engine::Vec2 to) {
        director->handleTouchBegan(1, from);
        for (int i = 1; i <= 10; ++i) {
            director->handleTouchMoved(1, from + (to - from) * (static_cast<float>(i) / 10));
            director->advance(1.0 / 60);
        }
        director->handleTouchEnded(1, to);
        director->advance(1.0 / 60);
    }
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width / 2, s.height / 2});
    }

    engine::FileUtils files{testsupport::gameResourceFolders()};
    engine::MemorySettingsStore store;
    std::unique_ptr<engine::Director> director;
    std::unique_ptr<platform::FakeHost> host;
    std::unique_ptr<engine::Automation> automation;
    std::unique_ptr<core::GameStateManager> state;
};

}  // namespace packtest
