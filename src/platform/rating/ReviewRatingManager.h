// ReviewRatingManager: the game's one link to the rating prompt, set up at start.
#pragma once

#include <memory>

#include "core/GameStateManager.h"
#include "engine/base/FileSource.h"
#include "engine/base/SettingsStore.h"
#include "platform/rating/RatingPrompt.h"

// One per running game (kept with its director's managers), created on the first getInstance() over
// the store and files bound with bindState (empty ones when nothing is bound). The prompt decides
// when to ask; what the player answers is the prompt's own business, so the four notifications do
// nothing. Main thread only.
class ReviewRatingManager final : public platform::rating::RatingPromptListener {
  public:
    static ReviewRatingManager* getInstance();
    static void destroyInstance();
    // The settings store and resource files the instance's state reads (owned by the app for
    // the whole run; nullptrs unbind). Drops the current instance.
    static void bindState(engine::SettingsStore* store, const engine::FileSource* files);

    // Sets the prompt up with its default configuration and listens to it.
    void initReviewRating();

    void onDisplayAlert() override {}
    void onDeclineToRate() override {}
    void onRate() override {}
    void onRemindLater() override {}

    ReviewRatingManager(const ReviewRatingManager&) = delete;
    ReviewRatingManager& operator=(const ReviewRatingManager&) = delete;
    ~ReviewRatingManager() override;

    struct Home;

  private:
    static Home& home();
    ReviewRatingManager(engine::SettingsStore& store, const engine::FileSource& files);
    ReviewRatingManager();

    // Used when nothing is bound; declared before the state that refers to them.
    engine::MemorySettingsStore emptyStore_;
    engine::MemoryFileSource emptyFiles_;
    core::GameStateManager state_;
};
