// Shared fixture of the settings screens' tests: a headless director over the game's
// resources and a fresh in-memory store, a recording host and audio player, an event
// recorder, and taps through the normal touch routing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../support/HeadlessGame.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Scene.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/FileUtils.h"
#include "platform/bridge/FakeHost.h"
#include "platform/localization/LocManager.h"
#include "platform/sound/SoundUtils.h"

namespace settingstest {

// Counts what the sound manager asks of the audio device, and follows its music.
class RecordingPlayer final : public platform::AudioPlayer {
  public:
    void setMusicVolume(int v) override { musicVolume = v; }
    void setEffectsVolume(int v) override { effectsVolume = v; }
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    void playEffect(const std::string& file, bool, float, float, float) override { ++played[file]; }
    void playMusic(const std::string& file, bool loop) override {
        music = file;
        musicLoops = loop;
        musicStarts.push_back(file);
    }
    void stopMusic() override {
        music.clear();
        ++musicStops;
    }
    bool hasDevice() const override { return true; }

    int musicVolume = -1;
    int effectsVolume = -1;
    std::map<std::string, int> played;
    std::string music;  // the loop playing ("" when none)
    bool musicLoops = false;
    std::vector<std::string> musicStarts;
    int musicStops = 0;
};

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        director = testsupport::startHeadlessGame(files, store);
        ASSERT_NE(director, nullptr);
        auto p = std::make_unique<RecordingPlayer>();
        player = p.get();
        SoundUtils::useAudioPlayer(std::move(p));
        host = std::make_unique<platform::FakeHost>();
        state = std::make_unique<core::GameStateManager>(store, files);
    }

    void TearDown() override {
        host.reset();
        testsupport::stopHeadlessGame(director);
    }

    // Shows `scene` (replacing whatever is shown) and lets its entering finish.
    void show(std::unique_ptr<engine::Scene> scene) {
        ASSERT_NE(scene, nullptr);
        if (director->getRunningScene()) {
            director->replaceScene(std::move(scene));
        } else {
            director->runWithScene(std::move(scene));
        }
        director->advance(1.0 / 60);
    }
    // An empty board-like scene to open a dialog over.
    engine::Scene* showOpener() {
        auto scene = engine::Scene::create();
        engine::Scene* raw = scene.get();
        show(std::move(scene));
        return raw;
    }
    template <class N>
    N* open(engine::Scene* opener, std::unique_ptr<N> dialog) {
        N* raw = opener->addChild(std::move(dialog), 50);
        director->advance(1.0 / 60);
        return raw;
    }

    // Records every publication of the given names, in order.
    void listen(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            director->getEventDispatcher()->addCustomEventListener(
                name, [this](engine::EventCustom* e) { events.push_back(e->getEventName()); });
        }
    }

    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    void tap(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Vec2 p = centreOf(node);
        director->handleTouchBegan(1, p);
        director->handleTouchEnded(1, p);
        director->advance(1.0 / 60);
    }
    void backKey() {
        director->handleKey(engine::KeyCode::KEY_BACK, true);
        director->handleKey(engine::KeyCode::KEY_BACK, false);
        director->advance(1.0 / 60);
    }
    // The name of the first node of the scene the player is in.
    std::string shownScreen() {
        engine::Scene* s = director->getContentScene();
        if (!s || s->getChildrenCount() == 0) {
            return "";
        }
        return s->getChildren()[0]->getName();
    }
    engine::Node* find(std::string_view name) const {
        engine::Scene* s = director->getContentScene();
        return s ? s->findDescendantByName(name) : nullptr;
    }

    engine::FileUtils files{testsupport::gameResourceFolders()};
    engine::MemorySettingsStore store;
    std::unique_ptr<engine::Director> director;
    std::unique_ptr<platform::FakeHost> host;
    std::unique_ptr<core::GameStateManager> state;
    RecordingPlayer* player = nullptr;
    std::vector<std::string> events;
};

}  // namespace settingstest
