// Report texts for the host's analytics, formatted within the host's line limit.
#include "platform/analytics/AnalyticsManager.h"

#include <array>
#include <cstring>

#include "core/Events.h"
#include "platform/bridge/HostBridge.h"

namespace platform {

namespace {

// The text goes out as a C string, so the host gets a pointer that need only stay valid during
// this call.
void send(const std::string& line) {
    platform::logEvent(line.c_str());
}

}  // namespace

// The dispatcher outlives the manager, so listeners left behind would stay registered under a
// screen that is gone.
AnalyticsManager::~AnalyticsManager() {
    unbind();
}

// The list is built on the first call and kept for the process, so the returned reference stays
// valid.
const std::vector<std::string_view>& AnalyticsManager::heardEvents() {
    namespace E = core::Events;
    static const std::vector<std::string_view> names = {
        E::EVENT_LAUNCH_NEW_GAME,
        E::EVENT_BTN_USE_AUTO_FILL_NOTES_ON,
        E::EVENT_BTN_USE_AUTO_FILL_NOTES_OFF,
        E::EVENT_BTN_USE_AUTO_SELECT_ON,
        E::EVENT_BTN_USE_AUTO_SELECT_OFF,
        E::EVENT_BTN_HIGHLIGHT_NOTES_ON,
        E::EVENT_BTN_HIGHLIGHT_NOTES_OFF,
        E::EVENT_BTN_HIDE_TIMER_ON,
        E::EVENT_BTN_HIDE_TIMER_OFF,
        E::EVENT_BTN_HINT,
        E::EVENT_BTN_THEMES,
        E::EVENT_BTN_SETTINGS_GAME,
        E::OPENED_GAMEPLAY,
        E::COMPLETED_GAMEPLAY,
        E::OPENED_MAIN_MENU,
        E::EVENT_BTN_PLAY,
        E::EVENT_BTN_LEADERBOARD,
        E::EVENT_ANDROID_BACK_MAINMENU,
        E::EVENT_BTN_FB,
        E::EVENT_BTN_SHARE,
        E::OPENED_STATS,
        E::OPENED_OPTIONS,
        E::OPENED_CHAPTER,
        E::EVENT_BTN_RESUME,
        E::EVENT_BTN_TUTORIAL,
    };
    return names;
}

// Binding again replaces the old binding instead of adding to it. unbind has to run first, while
// dispatcher_ still names the dispatcher that issued the stored ids.
void AnalyticsManager::initAnalytics(engine::EventDispatcher& dispatcher,
                                     const engine::Node* root) {
    unbind();
    root_ = root;
    dispatcher_ = &dispatcher;
    for (std::string_view name : heardEvents()) {
        // Heard, not reported: the payload (a text for COMPLETED_GAMEPLAY) belongs to the
        // publisher and is not kept.
        listeners_.push_back(dispatcher.addCustomEventListener(
            name, [](engine::EventCustom*) {}, root));
    }
}

// This also drops the listeners of an earlier binding and leaves dispatcher_ null, so a later
// unbind has nothing to remove.
void AnalyticsManager::initAnalytics(const engine::Node* root) {
    unbind();
    root_ = root;
}

// Can be called repeatedly: a second call finds no dispatcher and an empty list. root_ keeps its
// value, as only initAnalytics sets it.
void AnalyticsManager::unbind() {
    if (dispatcher_) {
        for (engine::ListenerId id : listeners_) {
            dispatcher_->removeEventListener(id);
        }
    }
    listeners_.clear();
    dispatcher_ = nullptr;
}

std::string AnalyticsManager::formatReport(std::string_view prefix, std::string_view argument) {
    // The NUL cut comes before any measuring, so bytes behind the NUL neither use up the limit nor
    // make the line count as cut.
    if (auto nul = argument.find('\0'); nul != std::string_view::npos) {
        argument = argument.substr(0, nul);
    }
    std::string line;
    line.reserve(kMaxReportLength);
    line.append(prefix.substr(0, kMaxReportLength));
    // The prefix was capped first, so this unsigned subtraction cannot wrap. A 16-byte prefix such
    // as SELECTED_THEME:: leaves 133 bytes for the argument.
    line.append(argument.substr(0, kMaxReportLength - line.size()));
    // A line that fills the limit exactly without losing anything ends on its own last character
    // and is left alone.
    if (line.size() == kMaxReportLength && prefix.size() + argument.size() > kMaxReportLength) {
        // Cut before a partial character: back off over continuation bytes (10xxxxxx) and the
        // lead byte they belong to when the character does not fit whole.
        std::size_t end = line.size();
        std::size_t start = end;
        // Example: a three-byte character E2 82 AC cut after 82. The loop steps back over 82 and
        // stops behind E2, which needs 3 bytes while only 2 are there, so both are dropped and the
        // line ends at 147 bytes.
        while (start > 0 && (static_cast<unsigned char>(line[start - 1]) & 0xC0) == 0x80) {
            --start;
        }
        if (start > 0) {
            unsigned char lead = static_cast<unsigned char>(line[start - 1]);
            // The lead byte tells how long its character is. Plain ASCII needs 1 and is never
            // removed, and a character that fits whole is kept.
            std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (need > 1 && end - (start - 1) < need) {
                line.resize(start - 1);
            }
        }
    }
    return line;
}

// The theme number is the index into the table, so the order of the names is the mapping: 0 gives
// ETT_TILES, 7 gives ETT_COFFEE.
std::string_view AnalyticsManager::themeReportName(int themeType) {
    static constexpr std::array<std::string_view, 8> names = {
        "ETT_TILES",  "ETT_METAL", "ETT_WOOD",      "ETT_CHALKBOARD",
        "ETT_FABRIC", "ETT_GLASS", "ETT_NIGHTMODE", "ETT_COFFEE"};
    // The check is made on the signed value, because a negative number cast to size_t would become
    // a huge index.
    if (themeType < 0 || themeType >= static_cast<int>(names.size())) {
        return {};
    }
    return names[static_cast<std::size_t>(themeType)];
}

void AnalyticsManager::appOpened() {
    send("APP_OPENED");
}

void AnalyticsManager::appBgOrFg(std::string_view bgOrFg) {
    send(formatReport("APP_ENETRED_", bgOrFg));
}

void AnalyticsManager::onSceneEnter(std::string_view sceneName) {
    send(formatReport("SCENE_ENETRED::", sceneName));
}

void AnalyticsManager::onBtnClick(std::string_view buttonName) {
    send(formatReport("BTN_CLICK::", buttonName));
}

void AnalyticsManager::onNumPadClick(int digit) {
    send(formatReport("CLICKED_NUMPAD::", std::to_string(digit)));
}

// A long board text is cut, not split over several reports: the 12-byte prefix leaves room for 137
// bytes.
void AnalyticsManager::resumeGameStr(std::string_view savedBoard) {
    send(formatReport("RESUME_STR::", savedBoard));
}

// Takes the name, not the theme number. An empty name, as themeReportName gives for an unknown
// theme, still sends the bare prefix.
void AnalyticsManager::selectedTheme(std::string_view themeReportName) {
    send(formatReport("SELECTED_THEME::", themeReportName));
}

void AnalyticsManager::proMode(bool enabled) {
    send(formatReport("PRO_MODE::", enabled ? "ENABLED" : "DISABLED"));
}

}  // namespace platform
