// The tutorial: caption pages, the steps and their taps, the closing banner, the ways out,
// and scene play from node names (on the shipped layout and on small code-made scenes).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/HeadlessGame.h"
#include "core/Events.h"
#include "core/GameStateManager.h"
#include "core/Keys.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/FileUtils.h"
#include "gui/tutorial/NewUserExperience.h"
#include "platform/bridge/FakeHost.h"
#include "platform/localization/LocManager.h"
#include "platform/sound/SoundUtils.h"

namespace {

using gui::NewUserExperience;

// Checks the tutorial at three levels: the caption splitter alone, the shipped layout taken tap by
// tap, and small scenes built in code whose node names choose the animations. The fixture keeps a
// headless director, and `tutorial` points into the scene that it runs. A test opens a tutorial,
// taps, advances the clock by fixed times and reads back indexes, visibility, opacity and scale.
// Those times are fitted to the length of the slides and animations, so a changed duration there
// shifts the expectations here.
TEST(TutorialPages, CaptionIsCutAtEveryUnderscore) {
    struct Case {
        const char* text;
        std::vector<std::string> pages;
    };
    // There are as many pages as underscores, and text after the last one is dropped. "_x__" has
    // three underscores and gives "", "x" and "".
    const std::vector<Case> cases = {
        {"a_b_c_d_e_f_", {"a", "b", "c", "d", "e", "f"}},
        {"a_b_tail never shown", {"a", "b"}},
        {"no page at all", {}},
        {"_x__", {"", "x", ""}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NewUserExperience::splitPages(c.text), c.pages);
    }
}

class TutorialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        director = testsupport::startHeadlessGame(files, store);
        ASSERT_NE(director, nullptr);
        host = std::make_unique<platform::FakeHost>();
        // Registered in SetUp because restart makes a new director, which needs its own listener.
        director->getEventDispatcher()->addCustomEventListener(
            core::Events::EVENT_ANDROID_BACK_MAINMENU,
            [this](engine::EventCustom*) { ++backEvents; });
    }
    // Gives a test that loops over cases a new director and host for each round. `store` and
    // `backEvents` are not reset here, and `tutorial` still points into the old game until a
    // tutorial is opened again.
    void restart() {
        TearDown();
        SetUp();
    }
    void TearDown() override {
        host.reset();
        testsupport::stopHeadlessGame(director);
    }

    // The shipped tutorial, opened from the difficulty screen.
    void openShipped() {
        director->runWithScene(NewUserExperience::createScene(true));
        director->advance(1.0 / 60);
        tutorial = dynamic_cast<NewUserExperience*>(
            director->getRunningScene()->getChildByName("NewUserExperience"));
        ASSERT_NE(tutorial, nullptr);
    }
    // A tutorial over scenes made in code: the board, the caption and the given scenes.
    void openFixture(std::vector<std::unique_ptr<engine::Node>> scenes) {
        auto scene = engine::Scene::create();
        auto t = NewUserExperience::create();
        auto coffee = engine::Sprite::create();
        coffee->setName("bkgCoffeeOne");
        t->addChild(std::move(coffee));
        for (auto& s : scenes) {
            t->addChild(std::move(s));
        }
        auto panel = engine::Node::create();
        panel->setName("bkgPopupDialogue");
        panel->setContentSize({400, 100});
        panel->setPosition(240, 100);
        // Six pages, as in the shipped caption: p0 for the opening and one for each of the five
        // scenes.
        auto label =
            engine::Label::createWithTTF("p0_p1_p2_p3_p4_p5_", "OpenSans-Semibold.ttf", 16);
        label->setName("lblNotesText");
        panel->addChild(std::move(label));
        t->addChild(std::move(panel));
        // The pointer is taken before the scene is moved into the director; only ownership moves,
        // so it stays good while that scene lives.
        tutorial = scene->addChild(std::move(t));
        director->runWithScene(std::move(scene));
        director->advance(1.0 / 60);
    }
    // Lets no time pass, so that the caller can look at the tutorial in mid-slide or tap again at
    // once.
    void tapScreen() {
        director->handleTouchBegan(1, {240, 420});
        director->handleTouchEnded(1, {240, 420});
    }
    // A tap and the caption's slide out and back.
    void step() {
        tapScreen();
        // After 0.65 s the tutorial is no longer busy, so the next tap counts.
        director->advance(0.65);
    }
    engine::Node* node(const std::string& path) const { return tutorial->findChild(path); }
    std::string caption() const {
        return dynamic_cast<engine::Label*>(node("bkgPopupDialogue/lblNotesText"))->getString();
    }
    // The name of the first child of the content scene, or an empty string when it has none.
    std::string runningScreen() const {
        auto children = director->getContentScene()->getChildren();
        return children.empty() ? "" : children.front()->getName();
    }

    // The order of these members matters: `state` is built from `store` and `files`, so both must
    // stand before it.
    engine::FileUtils files{testsupport::gameResourceFolders()};
    engine::MemorySettingsStore store;
    core::GameStateManager state{store, files};
    std::unique_ptr<engine::Director> director;
    std::unique_ptr<platform::FakeHost> host;
    NewUserExperience* tutorial = nullptr;
    int backEvents = 0;
};

TEST_F(TutorialTest, OpensOnTheFirstCaptionWithNoSceneShown) {
    openShipped();
    EXPECT_EQ(tutorial->pages().size(), 6u);
    EXPECT_EQ(caption(), tutorial->pages()[0]);
    EXPECT_EQ(tutorial->sceneIndex(), -1);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_FALSE(node("scene_" + std::to_string(i))->isVisible());
    }
}

TEST_F(TutorialTest, EachTapShowsTheNextSceneAndCaptionAndTapsWhileMovingAreIgnored) {
    openShipped();
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        tapScreen();
        director->advance(0.1);
        EXPECT_TRUE(tutorial->isBusy());
        // If this tap counted, pageIndex would run ahead of k. The two advances, 0.1 s and 0.55 s,
        // add up to the 0.65 s of one step.
        tapScreen();  // the caption is still moving
        director->advance(0.55);
        EXPECT_FALSE(tutorial->isBusy());
        EXPECT_EQ(tutorial->pageIndex(), k);
        // Pages run one ahead of scenes, because page 0 is shown with no scene: after tap 1 the
        // page is 1 and the scene index 0, which is the node scene_1.
        EXPECT_EQ(tutorial->sceneIndex(), k - 1);
        EXPECT_EQ(caption(), tutorial->pages()[static_cast<std::size_t>(k)]);
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(node("scene_" + std::to_string(i))->isVisible(), i == k);
        }
    }
}

TEST_F(TutorialTest, SixthTapRunsTheBannerOnceThenReturnsToDifficultySelection) {
    openShipped();
    for (int k = 0; k < 5; ++k) {
        step();
    }
    // Seeing all five scenes is not enough; the flag is stored when the tutorial is left.
    EXPECT_FALSE(state.isNewUserExperiencePlayed());
    tapScreen();
    director->advance(0.35);
    EXPECT_FLOAT_EQ(node("StartSliderNode/sprStartSlider")->getPosition().x, 0.0f);
    tapScreen();  // ignored: the banner runs once
    tapScreen();
    // Three taps were made since the fifth step, yet the index is 6 and not 8.
    EXPECT_EQ(tutorial->pageIndex(), 6);
    // Now 2.35 s after the tap, still short of the 2.6 s at which the screen changes.
    director->advance(2.0);
    EXPECT_EQ(runningScreen(), "NewUserExperience");
    director->advance(0.4);  // 2.6 s after the tap: the banner is out and the slide begins
    EXPECT_TRUE(state.isNewUserExperiencePlayed());
    director->advance(0.6);
    EXPECT_EQ(runningScreen(), "ChapterSelectScene");
    EXPECT_EQ(backEvents, 0);
}

TEST_F(TutorialTest, SkipAndBackLeaveFromAnyStepAndStoreThatTheTutorialWasSeen) {
    struct Case {
        int steps;
        bool backKey;
    };
    for (const Case c :
         {Case{0, false}, Case{3, false}, Case{5, false}, Case{0, true}, Case{4, true}}) {
        SCOPED_TRACE(std::to_string(c.steps) + (c.backKey ? " back" : " skip"));
        // The round before has set this flag in the same store. Unless it is cleared, the check
        // that leaving stores it would pass without proving anything; the count of back events is
        // cleared for the same reason.
        store.setBoolForKey(core::Keys::KEY_FIRST_USER_EXPERIENCE, false);
        backEvents = 0;
        openShipped();
        for (int k = 0; k < c.steps; ++k) {
            step();
        }
        if (c.backKey) {
            director->handleKey(engine::KeyCode::KEY_BACK, true);
            director->handleKey(engine::KeyCode::KEY_BACK, false);
        } else {
            engine::Node* skip = node("btnSkip");
            const engine::Size s = skip->getContentSize();
            // A real touch at the button's centre, in world coordinates, rather than a call to its
            // handler: it also shows that the tap does not reach the tutorial as a step.
            const engine::Vec2 p = skip->convertToWorldSpace({s.width / 2, s.height / 2});
            director->handleTouchBegan(1, p);
            director->handleTouchEnded(1, p);
        }
        EXPECT_EQ(tutorial->pageIndex(), c.steps);  // the skip tap is not a step
        EXPECT_TRUE(state.isNewUserExperiencePlayed());
        EXPECT_EQ(backEvents, c.backKey ? 1 : 0);
        EXPECT_FALSE(node("bkgPopupDialogue")->isVisible());
        director->advance(0.6);
        EXPECT_EQ(runningScreen(), "ChapterSelectScene");
        restart();
    }
}

// Opened from anywhere but the difficulty screen, finishing leads on to a game.
TEST_F(TutorialTest, OpenedWithoutTheButtonFlagSkipLeadsToTheBoard) {
    director->runWithScene(NewUserExperience::createScene(false));
    director->advance(1.0 / 60);
    tutorial = dynamic_cast<NewUserExperience*>(
        director->getRunningScene()->getChildByName("NewUserExperience"));
    ASSERT_NE(tutorial, nullptr);
    tutorial->onSkipBtn();
    director->advance(0.6);
    EXPECT_EQ(runningScreen(), "GameplayScene");
    EXPECT_TRUE(state.isNewUserExperiencePlayed());
    // The flag is static and outlives this test's director, so it is put back for the tests that
    // follow; openFixture passes no flag of its own.
    NewUserExperience::isTutorialBtnPressed = true;
}

// ---- scene play on code-made scenes

std::unique_ptr<engine::Node> named(const std::string& name,
                                    std::vector<std::unique_ptr<engine::Node>> children = {}) {
    auto n = engine::Node::create();
    n->setName(name);
    for (auto& c : children) {
        n->addChild(std::move(c));
    }
    return n;
}
// Starts unseen by default, so that a fade-in can be observed; tests of pulses and fade-outs pass
// 255.
std::unique_ptr<engine::Node> sprite(const std::string& name, std::uint8_t opacity = 0) {
    auto s = engine::Sprite::create();
    s->setName(name);
    s->setOpacity(opacity);
    return s;
}
// Collects the nodes by moving them one at a time, because a braced vector initializer would have
// to copy the unique_ptrs.
template <class... T>
std::vector<std::unique_ptr<engine::Node>> list(std::unique_ptr<T>... nodes) {
    std::vector<std::unique_ptr<engine::Node>> v;
    (v.push_back(std::move(nodes)), ...);
    return v;
}
// Builds two levels around the sprites: animation_1, anim_scale and a sprite x give the path
// animation_1/anim_scale/x.
std::unique_ptr<engine::Node> group(const std::string& name, const std::string& action,
                                    std::vector<std::unique_ptr<engine::Node>> sprites) {
    return named(name, list(named(action, std::move(sprites))));
}
// Puts `first` at the 1-based place `at` and fills the others with empty scenes, so that tests can
// step past them. With `at` 3, scene_1, scene_2, scene_4 and scene_5 are empty.
std::vector<std::unique_ptr<engine::Node>> fiveScenes(std::unique_ptr<engine::Node> first,
                                                      int at = 1) {
    std::vector<std::unique_ptr<engine::Node>> v;
    for (int i = 1; i <= 5; ++i) {
        v.push_back(i == at ? std::move(first) : named("scene_" + std::to_string(i)));
        v.back()->setName("scene_" + std::to_string(i));
    }
    return v;
}

TEST_F(TutorialTest, KindsRunInNameOrderSpriteBySpriteAndTargetsAreSkipped) {
    openFixture(fiveScenes(
        named("scene_1", list(group("animation_1", "anim_opacity_scale",
                                    list(sprite("a"), sprite("targetMark"), sprite("b")))))));
    tapScreen();
    auto* a = node("scene_1/animation_1/anim_opacity_scale/a");
    auto* b = node("scene_1/animation_1/anim_opacity_scale/b");
    // The checks fall at 0.2 s, 0.5 s and 1.1 s after the tap. At 0.5 s b is already fading in,
    // which leaves no turn for targetMark between a and b, and a is still at scale 1 because
    // scaling waits until the fades are over.
    director->advance(0.2);
    EXPECT_GT(a->getOpacity(), 0);
    EXPECT_EQ(b->getOpacity(), 0);  // waits for a
    director->advance(0.3);         // a done at 0.45 s; b fading in
    EXPECT_EQ(a->getOpacity(), 255);
    EXPECT_GT(b->getOpacity(), 0);
    EXPECT_FLOAT_EQ(a->getScaleX(), 1.0f);
    director->advance(0.6);  // 1.1 s: the scale kind has begun on a, growing by 1.1
    EXPECT_GT(a->getScaleX(), 1.0f);
    EXPECT_LE(a->getScaleX(), 1.1f);
    EXPECT_EQ(node("scene_1/animation_1/anim_opacity_scale/targetMark")->getOpacity(), 0);
}

TEST_F(TutorialTest, NotesSceneSwapsTheBoardPictureForTheNotesPicture) {
    openFixture(fiveScenes(
        named("scene_3", list(group("animation_1", "anim_scale", list(sprite("hand", 255))),
                              group("animation_2", "anim_opacity", list(sprite("bkgNotes"))),
                              group("animation_3", "anim_scale", list(sprite("hand3", 255))))),
        3));
    // Two steps pass the empty scenes 1 and 2; the tap after them opens scene_3.
    step();
    step();
    tapScreen();
    director->advance(0.01);
    auto* coffee = node("bkgCoffeeOne");
    auto* notes = node("scene_3/animation_2/anim_opacity/bkgNotes");
    EXPECT_TRUE(coffee->isVisible());
    EXPECT_FALSE(notes->isVisible());  // hidden until its group plays
    director->advance(0.9);            // the first group's pulse is over
    EXPECT_FALSE(coffee->isVisible());
    EXPECT_TRUE(notes->isVisible());
    EXPECT_EQ(tutorial->groupIndex(), 1);
    // At 1.41 s the notes group is over too, and the board picture is back for the third group.
    director->advance(0.5);
    EXPECT_EQ(tutorial->groupIndex(), 2);
    EXPECT_TRUE(coffee->isVisible());
}

TEST_F(TutorialTest, OtherScenesRepeatTheirGroupsButTheLastOneStopsAfterItsFirst) {
    // Both scenes get the same two groups, so a difference in play can come only from their place.
    for (int at : {2, 5}) {
        SCOPED_TRACE(at);
        openFixture(
            fiveScenes(named("scene_" + std::to_string(at),
                             list(group("animation_1", "anim_scale", list(sprite("x", 255))),
                                  group("animation_2", "anim_fade", list(sprite("y", 255))))),
                       at));
        for (int k = 1; k < at; ++k) {
            step();
        }
        tapScreen();
        director->advance(0.86);  // the first group: one pulse of 0.85 s
        if (at == 5) {
            EXPECT_FALSE(tutorial->isPlaying());
            // A further second would be ample for the 0.3 s fade-out, so y still at 255 shows that
            // the second group never began.
            director->advance(1.0);
            EXPECT_EQ(node("scene_5/animation_2/anim_fade/y")->getOpacity(), 255);
        } else {
            EXPECT_EQ(tutorial->groupIndex(), 1);
            director->advance(0.36);  // the fade-out of 0.3 s and its pause
            EXPECT_EQ(node("scene_2/animation_2/anim_fade/y")->getOpacity(), 0);
            EXPECT_EQ(tutorial->groupIndex(), 0);  // back to the first group
            EXPECT_TRUE(tutorial->isPlaying());
        }
        restart();
    }
}

TEST_F(TutorialTest, TheHintGlowEndsItsChain) {
    openFixture(fiveScenes(named("scene_4", list(group("animation_1", "anim_opacity_scale",
                                                       list(sprite("sprHint"), sprite("after"))))),
                           4));
    for (int k = 0; k < 3; ++k) {
        step();
    }
    tapScreen();
    // Long enough for both sprites to fade in one after the other at about 0.45 s each, so `after`
    // still at 0 means that the chain has ended and is not merely waiting. The hint's own scale is
    // unchanged as well: no pulse follows its fade.
    director->advance(3.0);
    EXPECT_EQ(node("scene_4/animation_1/anim_opacity_scale/sprHint")->getOpacity(), 255);
    EXPECT_EQ(node("scene_4/animation_1/anim_opacity_scale/after")->getOpacity(), 0);
    EXPECT_FLOAT_EQ(node("scene_4/animation_1/anim_opacity_scale/sprHint")->getScaleX(), 1.0f);
}

TEST_F(TutorialTest, ScenesOtherThanTheFirstPulseBy1Point4) {
    openFixture(fiveScenes(
        named("scene_2", list(group("animation_1", "anim_scale", list(sprite("x", 255))))), 2));
    step();
    tapScreen();
    // Close to the top of the 0.85 s pulse; the tolerance covers the small distance from the peak.
    // The first scene's pulse, at most 1.1, would fail here.
    director->advance(0.4);
    EXPECT_NEAR(node("scene_2/animation_1/anim_scale/x")->getScaleX(), 1.4f, 0.02f);
}

}  // namespace
