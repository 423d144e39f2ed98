// The screens' one way to each other: a screen asks for another by id and includes no other
// screen. The game's table of screens (src/app/Screens.cpp) fills the navigator at start.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Scene.h"

namespace gui {

enum class ScreenId {
    Entry,
    MainMenu,
    Difficulty,
    Board,
    Tutorial,
    LevelPacks,
    LevelList,
    Stats,
    Options,
    Language,
};
inline constexpr std::size_t kScreenCount = 10;

// What a screen is opened with; each screen reads only its own fields.
struct ScreenArgs {
    // Level list: the pack and the difficulty as the pack overview shows it ("0" .. "4").
    int packNumber = 1;
    std::string modeText;
    // Tutorial: opened by its button on the difficulty screen (it then leads back there).
    bool fromTutorialButton = false;
};

enum class Slide { None, FromRight, FromLeft };

class Navigator {
  public:
    using Factory = std::function<std::unique_ptr<engine::Scene>(const ScreenArgs&)>;

    // The running game's navigator (kept with its director's managers).
    static Navigator& current();

    void add(ScreenId id, Factory make);
    bool has(ScreenId id) const;
    // A new scene of the screen, or null with a message when the game has no such screen.
    std::unique_ptr<engine::Scene> make(ScreenId id, const ScreenArgs& args = {}) const;
    // Replaces the running scene by a new scene of the screen, sliding it in over `seconds`.
    // Does nothing (and answers false) without a director or a scene.
    bool go(ScreenId id, Slide slide, float seconds, const ScreenArgs& args = {}) const;

    static std::string_view name(ScreenId id);

  private:
    std::array<Factory, kScreenCount> factories_{};
};

// Shorthand for Navigator::current().
inline Navigator& navigator() {
    return Navigator::current();
}

// Opens `screen` unless `leaving` is set already, and sets it: one scene change per visit,
// so a second press during the slide does nothing. False when nothing was opened.
bool leaveOnce(bool& leaving, ScreenId screen, Slide slide, float seconds,
               const ScreenArgs& args = {});

// Replaces the running scene by `scene` with the slide (none: at the next frame).
void showScene(std::unique_ptr<engine::Scene> scene, Slide slide, float seconds);

}  // namespace gui
