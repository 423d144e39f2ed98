// ReviewRatingManager: one instance, bound to the app's store, listening to the prompt.
#include "platform/rating/ReviewRatingManager.h"

#include "engine/base/Services.h"

// The running game's instance and what it reads (see engine::Services).
struct ReviewRatingManager::Home {
    std::unique_ptr<ReviewRatingManager> instance;
    engine::SettingsStore* store = nullptr;
    const engine::FileSource* files = nullptr;
};

ReviewRatingManager::Home& ReviewRatingManager::home() {
    return engine::Services::current().get<Home>();
}

ReviewRatingManager* ReviewRatingManager::getInstance() {
    Home& h = home();
    if (!h.instance) {
        if (h.store != nullptr && h.files != nullptr) {
            h.instance.reset(new ReviewRatingManager(*h.store, *h.files));
        } else {
            h.instance.reset(new ReviewRatingManager());
        }
    }
    return h.instance.get();
}

void ReviewRatingManager::destroyInstance() {
    home().instance.reset();
}

void ReviewRatingManager::bindState(engine::SettingsStore* store, const engine::FileSource* files) {
    Home& h = home();
    h.store = store;
    h.files = files;
    h.instance.reset();
}

ReviewRatingManager::ReviewRatingManager(engine::SettingsStore& store,
                                         const engine::FileSource& files)
    : state_(store, files) {}

ReviewRatingManager::ReviewRatingManager() : state_(emptyStore_, emptyFiles_) {}

ReviewRatingManager::~ReviewRatingManager() {
    // The prompt outlives this instance; it must not call a listener that is gone.
    auto& prompt = platform::rating::RatingPrompt::getInstance();
    if (prompt.getListener() == this) {
        prompt.setListener(nullptr);
    }
}

void ReviewRatingManager::initReviewRating() {
    auto& prompt = platform::rating::RatingPrompt::getInstance();
    prompt.init(platform::rating::RatingPromptConfig{});
    prompt.setListener(this);
}
