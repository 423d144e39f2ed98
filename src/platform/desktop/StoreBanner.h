// Tells the player about saving, over whatever screen is showing: a banner when progress
// stops being saved (full disk, read-only folder, a second copy running, damaged data set
// aside) and when saving works again. It also gives the store its safe moments to
// checkpoint and its chances to save what could not be saved.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/SettingsStore.h"

namespace engine {
class Director;
class Node;
class Scene;
}  // namespace engine

namespace platform::desktop {

inline constexpr const char* STORE_BANNER_NODE_NAME = "storeNoticeBanner";
// A problem stays this long, across screen changes; "saving works again" a shorter while.
inline constexpr float STORE_BANNER_PROBLEM_SECONDS = 12;
inline constexpr float STORE_BANNER_RECOVERED_SECONDS = 5;
// While changes are unsaved, the store tries again this often even without new moves.
inline constexpr float STORE_RETRY_SECONDS = 5;

// The language-file key of a notice's text, and its English text.
const char* storeNoticeKey(engine::StoreNotice::Kind kind);
std::string storeNoticeEnglish(engine::StoreNotice::Kind kind);

class StoreBanner {
  public:
    using Localize = std::function<std::string(std::string_view key)>;

    // Listens to `store` (which must outlive the banner) and to the director's screen
    // changes; it wakes the game only when there is something to show, take down or try
    // again, so an idle game stays asleep. It may be destroyed before or after the director.
    StoreBanner(engine::Director& director, engine::SettingsStore& store, Localize localize);
    ~StoreBanner();
    StoreBanner(const StoreBanner&) = delete;
    StoreBanner& operator=(const StoreBanner&) = delete;

    // The text of the banner being shown, if one is.
    const std::optional<std::string>& shownText() const { return text_; }

  private:
    struct Link;
    struct DirectorWatch;
    void takeNotices();
    void retry();
    void expire();
    void sceneChanged();
    void showOnScene();
    void attach(engine::Scene& scene);
    void schedule(void (StoreBanner::*step)(), float delay, bool repeat, const char* key);

    engine::SettingsStore& store_;
    Localize localize_;
    std::optional<std::string> text_;
    const engine::Scene* lastScene_ = nullptr;
    const engine::Node* banner_ = nullptr;
    // Shared with the store's listener, the scheduled steps and the director's services:
    // each step runs only while both the banner and the director are still there.
    std::shared_ptr<Link> link_;
};

}  // namespace platform::desktop
