// Usage reports: each operation formats one text line and hands it to the host's analytics.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/EventDispatcher.h"

namespace engine {
class Node;
}

namespace platform {

// Screens hold one as a member and call the report operations on it. initAnalytics binds it
// to the screen: it then hears the usage events the screen's parts publish (listeners
// grouped under the screen's root node, dropped on rebinding and on destruction). Those
// events are not reported themselves: the host only receives the report lines below.
class AnalyticsManager {
  public:
    // A report line never exceeds this many bytes (the host's line buffer holds one more).
    static constexpr std::size_t kMaxReportLength = 149;

    // The scene names passed to onSceneEnter.
    static constexpr std::string_view MAIN_MENU_SCENE = "MAIN_MENU_SCENE";
    static constexpr std::string_view CHAPTER_SCENE = "CHAPTER_SCENE";
    static constexpr std::string_view GAMEPLAY_SCENE = "GAMEPLAY_SCENE";
    static constexpr std::string_view GAMEOVER_SCENE = "GAMEOVER_SCENE";
    static constexpr std::string_view OPTIONS_SCENE = "OPTIONS_SCENE";
    static constexpr std::string_view STATS_SCENE = "STATS_SCENE";
    static constexpr std::string_view LANGUAGE_SELECT_SCENE = "LANGUAGE_SELECT_SCENE";
    static constexpr std::string_view LEVEL_PACK_SCENE = "LEVEL_PACK_SCENE";

    AnalyticsManager() = default;
    ~AnalyticsManager();
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;

    // `dispatcher` must outlive this manager (it is the engine's, alive for the process).
    void initAnalytics(engine::EventDispatcher& dispatcher, const engine::Node* root);
    // Binds to a screen without hearing its events (a screen with no dispatcher at hand).
    void initAnalytics(const engine::Node* root);

    void appOpened();
    void appBgOrFg(std::string_view bgOrFg);  // "BG" or "FG"
    void onSceneEnter(std::string_view sceneName);
    void onBtnClick(std::string_view buttonName);
    void onNumPadClick(int digit);
    void resumeGameStr(std::string_view savedBoard);
    void selectedTheme(std::string_view themeReportName);
    void proMode(bool enabled);

    // The report name of a board theme by THEME_TYPE ("ETT_TILES" ...), "" outside 0..7.
    static std::string_view themeReportName(int themeType);

    // The line `prefix` + `argument`, cut to kMaxReportLength bytes without splitting a
    // UTF-8 character; the argument ends at its first NUL as the host's C string would.
    static std::string formatReport(std::string_view prefix, std::string_view argument);

    // The usage events a screen's parts publish for analytics.
    static const std::vector<std::string_view>& heardEvents();

  private:
    void unbind();

    const engine::Node* root_ = nullptr;  // the bound screen; never dereferenced
    engine::EventDispatcher* dispatcher_ = nullptr;
    std::vector<engine::ListenerId> listeners_;
};

}  // namespace platform
