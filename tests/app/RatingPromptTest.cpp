// The rating prompt: when it asks over a player's starts and days, what each answer does,
// the desktop dialog (modal, back key) and ReviewRatingManager as its listener.
#include <gtest/gtest.h>

#include <climits>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Automation.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/InputDispatcher.h"
#include "engine/Scene.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/FileUtils.h"
#include "platform/bridge/FakeHost.h"
#include "platform/rating/RatingDialog.h"
#include "platform/rating/RatingPrompt.h"
#include "platform/rating/ReviewRatingManager.h"

namespace {

using namespace platform::rating;

constexpr std::int64_t kDay = 24 * 60 * 60;

struct Recorder final : RatingPromptListener {
    std::vector<std::string> heard;
    void onDisplayAlert() override { heard.push_back("display"); }
    void onDeclineToRate() override { heard.push_back("decline"); }
    void onRate() override { heard.push_back("rate"); }
    void onRemindLater() override { heard.push_back("later"); }
};

// One store across the player's runs of the game, a hand-driven clock, a counting presenter.
struct PromptFixture : ::testing::Test {
    engine::MemorySettingsStore store;
    std::int64_t clock = 1'800'000'000;
    int presented = 0;
    Recorder listener;
    RatingPrompt& prompt = RatingPrompt::getInstance();

    void TearDown() override {
        prompt.setListener(nullptr);
        prompt.bind(nullptr, {});
    }
    // A start of the game `day` days after the first: answers whether the prompt was shown.
    bool launch(int day) {
        clock = 1'800'000'000 + day * kDay;
        prompt.bind(
            &store, [this] { ++presented; }, [this] { return clock; });
        prompt.setListener(&listener);
        prompt.init();
        int before = presented;
        prompt.showIfConditionsMet(false);
        prompt.init();                      // a second init in the same run counts no launch
        prompt.showIfConditionsMet(false);  // and the prompt shows once per run at most
        return presented > before;
    }
};

TEST_F(PromptFixture, AsksAfterEnoughStartsAndDaysAndAgainAfterLater) {
    // (day of the start, asked?) for a player who answers "later" the first time.
    const std::pair<int, bool> firstRuns[] = {
        {0, false}, {1, false}, {1, false}, {2, false}, {2, false} /* 5 starts, 2 days */,
        {3, true}};
    for (auto [day, asked] : firstRuns) {
        EXPECT_EQ(launch(day), asked) << "day " << day;
    }
    EXPECT_EQ(store.getIntegerForKey(keys::LAUNCHES, 0), 6);
    prompt.choose(RatingChoice::LATER);
    // Again after three more starts and two more days.
    const std::pair<int, bool> laterRuns[] = {{30, false}, {30, false}, {30, true}};
    for (auto [day, asked] : laterRuns) {
        EXPECT_EQ(launch(day), asked) << "day " << day;
    }
    prompt.choose(RatingChoice::LATER);
    const std::pair<int, bool> lastRuns[] = {{31, false}, {31, false}, {31, false}, {32, true}};
    for (auto [day, asked] : lastRuns) {
        EXPECT_EQ(launch(day), asked) << "day " << day;
    }
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"later", "later"}));
}

// Rating opens the rating page through the bridge; rating and declining both end the
// asking, though a forced prompt still shows.
TEST_F(PromptFixture, RatingOrDecliningEndsTheAsking) {
    for (RatingChoice choice : {RatingChoice::RATE, RatingChoice::DECLINE}) {
        store = engine::MemorySettingsStore();
        platform::HostRegistry& registry = platform::hostRegistry();
        platform::FakeHost host(registry);
        for (int day : {0, 0, 0, 0, 10}) {
            launch(day);
        }
        ASSERT_TRUE(prompt.conditionsMet());
        prompt.choose(choice);
        EXPECT_EQ(host.count("gotoRatingPage"), choice == RatingChoice::RATE ? 1u : 0u);
        EXPECT_EQ(listener.heard.back(), choice == RatingChoice::RATE ? "rate" : "decline");
        EXPECT_FALSE(launch(400));
        EXPECT_TRUE(prompt.showIfConditionsMet(true));
    }
}

TEST_F(PromptFixture, DamagedRecordsAreReportedAndStartTheCountAfresh) {
    store.setStringForKey(keys::FIRST_LAUNCH, "yesterday");
    store.setIntegerForKey(keys::LAUNCHES, 40);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(launch(0));  // the days count again from this start
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(keys::FIRST_LAUNCH), std::string::npos) << err;
    EXPECT_EQ(store.getStringForKey(keys::FIRST_LAUNCH, ""), std::to_string(clock));
    EXPECT_TRUE(launch(3));
    // Without a store the prompt keeps nothing and never asks.
    prompt.bind(nullptr, [this] { ++presented; });
    prompt.init();
    EXPECT_FALSE(prompt.showIfConditionsMet(false));
}

// Counts at the ends of the range: the sanitizer build aborts on an overflow.
TEST_F(PromptFixture, CountsAtTheEndsOfTheRangeNeitherOverflowNorStopTheAsking) {
    store.setIntegerForKey(keys::LAUNCHES, INT_MAX);
    launch(0);
    EXPECT_EQ(store.getIntegerForKey(keys::LAUNCHES, 0), INT_MAX);
    store.setStringForKey(keys::REMIND_TIME, "0");
    store.setIntegerForKey(keys::REMIND_LAUNCHES, INT_MIN);  // read by the next start
    EXPECT_TRUE(launch(10));
}

TEST(ReviewRatingManagerTest, IsTheOneListenerOfThePromptUntilItGoes) {
    engine::MemorySettingsStore store;
    engine::MemoryFileSource files;
    ReviewRatingManager::bindState(&store, &files);
    ReviewRatingManager* manager = ReviewRatingManager::getInstance();
    EXPECT_EQ(ReviewRatingManager::getInstance(), manager);
    RatingPrompt::getInstance().bind(&store, {});
    manager->initReviewRating();
    EXPECT_EQ(RatingPrompt::getInstance().getListener(), manager);
    EXPECT_EQ(store.getIntegerForKey(keys::LAUNCHES, 0), 1);
    ReviewRatingManager::bindState(nullptr, nullptr);
    EXPECT_EQ(RatingPrompt::getInstance().getListener(), nullptr);
    RatingPrompt::getInstance().bind(nullptr, {});
}

// The desktop dialog over a headless screen.
struct DialogFixture : ::testing::Test {
    engine::FileUtils files{{std::filesystem::path(SUDOKU_SOURCE_ROOT) / "res",
                             std::filesystem::path(SUDOKU_SOURCE_ROOT) / "data"}};
    std::unique_ptr<engine::Director> director;
    std::vector<RatingChoice> choices;
    int screenTaps = 0;
    int screenBackKeys = 0;

    void SetUp() override {
        engine::DirectorOptions o;
        o.headless = true;
        director = std::make_unique<engine::Director>(o);
        ASSERT_TRUE(director->isValid());
        director->setFileSource(&files);
        auto scene = engine::Scene::create();
        // The screen under the dialog: a button over the whole screen and a back key.
        auto button = engine::Button::create();
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize({480, 800});
        button->setPosition(240, 400);
        button->addClickEventListener([this](engine::Node*) { ++screenTaps; });
        engine::Node* under = scene->addChild(std::move(button), 0, "btnUnder");
        auto keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](engine::KeyCode k, engine::Event*) {
            screenBackKeys += k == engine::KeyCode::KEY_BACK;
        };
        director->getInputDispatcher()->addEventListenerWithSceneGraphPriority(keys, under);
        director->runWithScene(std::move(scene));
        director->advance(1.0 / 60);
    }
    void TearDown() override { director.reset(); }

    engine::Node* show() {
        return showRatingDialog(*director,
                                {"Enjoying Sudoku?", "Rate it", "Rate us", "Later", "No"},
                                [this](RatingChoice c) { choices.push_back(c); });
    }
    engine::Node* dialog() {
        return director->getRunningScene()->getChildByName(RATING_DIALOG_NAME);
    }
    void tap(engine::Vec2 p) {
        director->handleTouchBegan(0, p);
        director->handleTouchEnded(0, p);
        director->advance(1.0 / 60);
    }
    void tapNode(const char* name) {
        engine::Node* n = engine::Automation::locate(director->getRunningScene(), name);
        ASSERT_NE(n, nullptr) << name;
        const engine::Size& s = n->getContentSize();
        tap(n->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
};

TEST_F(DialogFixture, EachButtonClosesTheDialogWithItsAnswer) {
    const std::pair<const char*, RatingChoice> cases[] = {
        {RATING_BTN_RATE, RatingChoice::RATE},
        {RATING_BTN_LATER, RatingChoice::LATER},
        {RATING_BTN_DECLINE, RatingChoice::DECLINE},
    };
    for (auto [button, choice] : cases) {
        choices.clear();
        ASSERT_NE(show(), nullptr);
        tapNode(button);
        EXPECT_EQ(choices, std::vector<RatingChoice>{choice}) << button;
        EXPECT_EQ(dialog(), nullptr) << button;
    }
    EXPECT_EQ(screenTaps, 0);
}

TEST_F(DialogFixture, WhileShownItTakesTheTapsAndTheBackKeyMeansLater) {
    ASSERT_NE(show(), nullptr);
    tap({20, 20});    // on the dimmed screen outside the panel
    tap({240, 400});  // on the panel
    EXPECT_EQ(screenTaps, 0);
    EXPECT_TRUE(choices.empty());
    EXPECT_NE(dialog(), nullptr);
    director->handleKey(engine::KeyCode::KEY_BACK, true);
    director->handleKey(engine::KeyCode::KEY_BACK, false);
    director->advance(1.0 / 60);
    EXPECT_EQ(choices, std::vector<RatingChoice>{RatingChoice::LATER});
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(screenBackKeys, 0) << "the screen under the dialog heard the back key";
    tap({20, 20});
    EXPECT_EQ(screenTaps, 1);
}

// Presented through the prompt: waits for its moment, tells the listener it is shown and
// hands it the answer.
TEST_F(DialogFixture, PresentedOnceTheScreenIsReady) {
    engine::MemorySettingsStore store;
    Recorder listener;
    RatingPrompt& prompt = RatingPrompt::getInstance();
    prompt.bind(&store, {});
    prompt.setListener(&listener);
    bool ready = false;
    presentRatingDialogWhen(
        *director, [&] { return ready; }, [] { return RatingTexts{}; }, prompt);
    director->advance(RATING_DIALOG_DELAY + 2);
    EXPECT_EQ(dialog(), nullptr);
    ready = true;
    director->advance(1.1);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(listener.heard, std::vector<std::string>{"display"});
    tapNode(RATING_BTN_DECLINE);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"display", "decline"}));
    EXPECT_TRUE(store.getBoolForKey(keys::DONE, false));
    director->advance(3);
    EXPECT_EQ(dialog(), nullptr) << "shown once";
    prompt.setListener(nullptr);
    prompt.bind(nullptr, {});
}

}  // namespace
