// Shared fixture of the dialog tests: a headless director over the game's resources and an
// in-memory store, an opener scene with a button and a back-key listener under the dialog,
// an event recorder, a recording host, and taps by node.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/HeadlessGame.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "platform/bridge/FakeHost.h"
#include "platform/localization/LocManager.h"
#include "platform/sound/SoundUtils.h"

namespace dialogtest {

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        director = testsupport::startHeadlessGame(files, store);
        ASSERT_NE(director, nullptr);
        host = std::make_unique<platform::FakeHost>();

        makeOpener();
    }

    // The opener: a scene whose whole surface is a button, with a back-key listener. Run (or
    // run again, replacing whatever is shown).
    void makeOpener() {
        auto scene = engine::Scene::create();
        opener = scene.get();
        auto under = engine::Button::create("ui/btnPrimary.png");
        under->setName("btnUnder");
        under->ignoreContentAdaptWithSize(false);
        under->setContentSize({480, 800});
        under->setPosition(240, 400);
        under->addClickEventListener([this](engine::Node*) { ++underClicks; });
        scene->addChild(std::move(under));
        auto keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](engine::KeyCode k, engine::Event*) {
            if (k == engine::KeyCode::KEY_BACK) {
                ++openerBackKeys;
            }
        };
        director->getInputDispatcher()->addEventListenerWithSceneGraphPriority(keys, opener);
        if (director->getRunningScene()) {
            director->replaceScene(std::move(scene));
        } else {
            director->runWithScene(std::move(scene));
        }
        director->advance(1.0 / 60);
    }

    void TearDown() override {
        host.reset();
        testsupport::stopHeadlessGame(director);
    }

    // Records every publication of the given event names, in order.
    void listen(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            director->getEventDispatcher()->addCustomEventListener(
                name, [this](engine::EventCustom* e) { events.push_back(e->getEventName()); });
        }
    }

    // Adds the dialog to the opener, as the screens do, and lets a frame pass.
    template <class N>
    N* open(std::unique_ptr<N> dialog) {
        N* raw = opener->addChild(std::move(dialog), 10);
        director->advance(1.0 / 60);
        return raw;
    }

    // The centre of a node in design coordinates.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width / 2, s.height / 2});
    }

    void tapAt(engine::Vec2 p) {
        director->handleTouchBegan(1, p);
        director->handleTouchEnded(1, p);
        director->advance(1.0 / 60);
    }
    void tap(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        tapAt(centreOf(node));
    }
    void backKey() {
        director->handleKey(engine::KeyCode::KEY_BACK, true);
        director->handleKey(engine::KeyCode::KEY_BACK, false);
    }

    engine::FileUtils files{testsupport::gameResourceFolders()};
    engine::MemorySettingsStore store;
    std::unique_ptr<engine::Director> director;
    std::unique_ptr<platform::FakeHost> host;
    engine::Scene* opener = nullptr;
    int underClicks = 0;
    int openerBackKeys = 0;
    std::vector<std::string> events;
};

}  // namespace dialogtest
