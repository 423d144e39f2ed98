// The rating prompt's conditions and answers, kept in the settings store.
#include "platform/rating/RatingPrompt.h"

#include <charconv>
#include <chrono>
#include <climits>
#include <iostream>
#include <string>

#include "engine/base/Services.h"
#include "engine/base/SettingsStore.h"
#include "platform/bridge/HostBridge.h"

namespace platform::rating {

namespace {
// 86,400 seconds, held in 64 bits so that multiplying it by an int number of days is done in 64
// bits too.
constexpr std::int64_t kDay = 24 * 60 * 60;
}

RatingPrompt& RatingPrompt::getInstance() {
    // The factory is passed in because the constructor is private; it runs only when the current
    // services hold no prompt yet.
    return engine::Services::current().getOrMake<RatingPrompt>(
        [] { return std::unique_ptr<RatingPrompt>(new RatingPrompt()); });
}

// Only the sources and the two per-run flags change here. The listener and the configuration stay
// as they were until setListener() and init() replace them.
void RatingPrompt::bind(engine::SettingsStore* store, Presenter presenter, Clock clock) {
    store_ = store;
    presenter_ = std::move(presenter);
    clock_ = std::move(clock);
    launchCounted_ = false;
    shownThisRun_ = false;
}

std::int64_t RatingPrompt::now() const {
    if (clock_) {
        return clock_();
    }
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t RatingPrompt::readTime(const char* key) const {
    if (!store_ || !store_->hasKey(key)) {
        return -1;
    }
    std::string text = store_->getStringForKey(key, "");
    std::int64_t t = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), t);
    // The whole text must be a number: for "123x" parsing stops at the x, so `end` falls short and
    // the value is refused. Valid times are zero or more, which leaves -1 free to mean missing.
    if (ec != std::errc() || end != text.data() + text.size() || t < 0) {
        std::cerr << "rating prompt: stored " << key << " is damaged (\"" << text
                  << "\"); read as missing\n";
        return -1;
    }
    return t;
}

void RatingPrompt::init(RatingPromptConfig config) {
    // The configuration is taken on every call, even when this run's launch has already been
    // counted or no store is bound.
    config_ = config;
    if (!store_ || launchCounted_) {
        return;
    }
    launchCounted_ = true;
    // The days are counted from the first start this store has seen (or from now when
    // that record is damaged).
    if (readTime(keys::FIRST_LAUNCH) < 0) {
        store_->setStringForKey(keys::FIRST_LAUNCH, std::to_string(now()));
    }
    store_->setIntegerForKey(keys::LAUNCHES, launches() < INT_MAX ? launches() + 1 : INT_MAX);
}

// A damaged count reads as none, and counting on from the largest stays there.
int RatingPrompt::launches() const {
    const int n = store_->getIntegerForKey(keys::LAUNCHES, 0);
    return n < 0 ? 0 : n;
}

bool RatingPrompt::conditionsMet() const {
    if (!store_ || store_->getBoolForKey(keys::DONE, false)) {
        return false;
    }
    const std::int64_t t = now();
    const int launchCount = launches();
    const std::int64_t first = readTime(keys::FIRST_LAUNCH);
    // Both limits must be reached, and days are full spans of 86,400 seconds, not calendar dates.
    // With the defaults the fifth launch asks once 259,200 seconds have passed since the first; at
    // 255,600 (an hour short) it does not.
    if (first < 0 || launchCount < config_.launchesUntilPrompt ||
        t - first < config_.daysUntilPrompt * kDay) {
        return false;
    }
    const std::int64_t remind = readTime(keys::REMIND_TIME);
    // A missing or damaged reminder time reads as -1 and skips this block, so only the conditions
    // above then count.
    if (remind >= 0) {
        // If "later" was chosen at launch 5, launch 8 is the first to give 8 - 5 = 3, and 172,800
        // seconds must have passed as well. Subtracting in 64 bits keeps an extreme stored count
        // from overflowing.
        const std::int64_t since = static_cast<std::int64_t>(launchCount) -
                                   store_->getIntegerForKey(keys::REMIND_LAUNCHES, 0);
        if (since < config_.launchesUntilReminder ||
            t - remind < config_.daysUntilReminder * kDay) {
            return false;
        }
    }
    return true;
}

bool RatingPrompt::showIfConditionsMet(bool forced) {
    // `forced` skips all of conditionsMet(), including the check for an earlier rating or refusal
    // and the need for a store. It does not override the once-per-run limit or a missing
    // presenter.
    if (shownThisRun_ || !presenter_ || (!forced && !conditionsMet())) {
        return false;
    }
    // Set before the presenter runs, so a call made from inside it is turned away. When there is
    // no presenter the flag stays clear.
    shownThisRun_ = true;
    presenter_();
    return true;
}

void RatingPrompt::displayed() {
    if (listener_) {
        listener_->onDisplayAlert();
    }
}

void RatingPrompt::choose(RatingChoice choice) {
    switch (choice) {
        case RatingChoice::RATE:
            if (store_) {
                // Stored before the rating page is opened, so the answer is already recorded
                // whatever happens after that. From then on conditionsMet() answers false.
                store_->setBoolForKey(keys::DONE, true);
            }
            platform::gotoRatingPage();
            if (listener_) {
                listener_->onRate();
            }
            break;
        case RatingChoice::DECLINE:
            if (store_) {
                store_->setBoolForKey(keys::DONE, true);
            }
            if (listener_) {
                listener_->onDeclineToRate();
            }
            break;
        case RatingChoice::LATER:
            if (store_) {
                // Time and launch count are stored together because conditionsMet() measures the
                // new wait from both. Choosing "later" again overwrites them and starts the wait
                // afresh.
                store_->setStringForKey(keys::REMIND_TIME, std::to_string(now()));
                store_->setIntegerForKey(keys::REMIND_LAUNCHES,
                                         store_->getIntegerForKey(keys::LAUNCHES, 0));
            }
            // The listener hears of the answer even when no store is bound to keep it.
            if (listener_) {
                listener_->onRemindLater();
            }
            break;
    }
}

}  // namespace platform::rating
