// ReviewRatingManager: one instance, bound to the app's store, listening to the prompt.
#include "platform/rating/ReviewRatingManager.h"

namespace {
std::unique_ptr<ReviewRatingManager> instance;
engine::SettingsStore* boundStore = nullptr;
const engine::FileSource* boundFiles = nullptr;
}  // namespace

ReviewRatingManager* ReviewRatingManager::getInstance() {
    if (!instance) {
        if (boundStore != nullptr && boundFiles != nullptr) {
            instance.reset(new ReviewRatingManager(*boundStore, *boundFiles));
        } else {
            instance.reset(new ReviewRatingManager());
        }
    }
    return instance.get();
}

void ReviewRatingManager::destroyInstance() {
    instance.reset();
}

void ReviewRatingManager::bindState(engine::SettingsStore* store, const engine::FileSource* files) {
    boundStore = store;
    boundFiles = files;
    instance.reset();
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
