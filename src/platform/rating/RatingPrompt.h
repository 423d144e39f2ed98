// The desktop's in-app rating prompt: decides when to ask the player for a rating, keeps
// what they answered in the settings store, and tells its listener what happened.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class SettingsStore;
}

namespace platform::rating {

// When to ask. A player is asked once they have started the game on enough occasions over
// enough days; "later" asks again after a few more starts and days; rating or declining
// ends the asking for good.
struct RatingPromptConfig {
    int launchesUntilPrompt = 5;
    int daysUntilPrompt = 3;
    int launchesUntilReminder = 3;
    int daysUntilReminder = 2;
};

// What the prompt tells whoever listens.
class RatingPromptListener {
  public:
    virtual ~RatingPromptListener() = default;
    virtual void onDisplayAlert() = 0;
    virtual void onDeclineToRate() = 0;
    virtual void onRate() = 0;
    virtual void onRemindLater() = 0;
};

enum class RatingChoice { RATE, LATER, DECLINE };

// Keys of the prompt's state in the game's settings store. Times are seconds since the
// epoch as decimal text.
namespace keys {
inline constexpr const char* FIRST_LAUNCH = "DESKTOP_RATING_FIRST_LAUNCH";
inline constexpr const char* LAUNCHES = "DESKTOP_RATING_LAUNCHES";
inline constexpr const char* REMIND_TIME = "DESKTOP_RATING_REMIND_TIME";
inline constexpr const char* REMIND_LAUNCHES = "DESKTOP_RATING_REMIND_LAUNCHES";
inline constexpr const char* DONE = "DESKTOP_RATING_DONE";  // rated or declined
}  // namespace keys

// One per running game (kept with its director's managers), like a platform plug-in. Main
// thread only.
class RatingPrompt {
  public:
    // Shows the prompt to the player; whatever shows it calls displayed() when it is on
    // screen and choose() with the answer.
    using Presenter = std::function<void()>;
    using Clock = std::function<std::int64_t()>;  // seconds since the epoch

    static RatingPrompt& getInstance();

    // Where the state is kept (owned by the caller for the whole run; null unbinds), how the
    // prompt is shown, and the clock (empty: the system's). Starts a new run: the next
    // init() counts a launch again.
    void bind(engine::SettingsStore* store, Presenter presenter, Clock clock = {});
    // Takes the configuration and counts this run as one launch (once per run, however
    // often it is called). Without a store nothing is counted and nothing is shown.
    void init(RatingPromptConfig config = {});
    void setListener(RatingPromptListener* listener) { listener_ = listener; }
    RatingPromptListener* getListener() const { return listener_; }

    // Whether the player should be asked now.
    bool conditionsMet() const;
    // Hands the prompt to the presenter when the conditions are met, or always when forced;
    // at most once per run. Answers whether it did.
    bool showIfConditionsMet(bool forced);

    // From the presenter.
    void displayed();
    void choose(RatingChoice choice);

  private:
    RatingPrompt() = default;
    std::int64_t now() const;
    std::int64_t readTime(const char* key) const;  // -1 when missing or damaged
    int launches() const;                          // the launch count, never negative

    engine::SettingsStore* store_ = nullptr;
    Presenter presenter_;
    Clock clock_;
    RatingPromptListener* listener_ = nullptr;
    RatingPromptConfig config_;
    bool launchCounted_ = false;
    bool shownThisRun_ = false;
};

}  // namespace platform::rating
