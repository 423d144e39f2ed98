// What the two level-pack screens share: fonts, inks, difficulty names and prefixes, texts.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/GameMode.h"
#include "engine/Node.h"
#include "engine/Types.h"
#include "gui/levelpacks/PackListView.h"

namespace gui::levelpacks {

inline constexpr engine::Color4B LABEL_INK{82, 71, 53, 255};
inline constexpr engine::Color4B SOLVED_INK{118, 108, 97, 255};

// Level-button name prefixes, flash to expert ("EA_12" is easy level index 12).
inline constexpr std::array<const char*, core::GAME_MODE_COUNT> LEVEL_PREFIXES = {
    "FL_", "EA_", "ME_", "HA_", "EP_"};
// Pack-button name prefixes; characters 3-4 name the difficulty, the last the pack number.
inline constexpr std::array<const char*, core::GAME_MODE_COUNT> PACK_PREFIXES = {
    "SV_FL_", "SV_EA_", "SV_ME_", "SV_HA_", "SV_EP_"};
// The two letters of each difficulty inside a pack-button name.
inline constexpr std::array<const char*, core::GAME_MODE_COUNT> PACK_CODES = {"FL", "EA", "ME",
                                                                              "HA", "EP"};
inline constexpr std::array<const char*, core::GAME_MODE_COUNT> PACK_FRAMES = {
    "btnFlashPack.png", "btnEasyPack.png", "btnMediumPack.png", "btnHardPack.png",
    "btnExpertPack.png"};

inline constexpr const char* BACKGROUND_FILE = "BG-gradient.jpg";
inline constexpr float LOOSE_SCALE = 0.5f;  // loose pictures are drawn at two pixels per unit

// The screen's soft background picture, below everything else, named "sprBkg".
void addBackground(engine::Node& screen);
// The header band over the list, "bkgHeaderMask", where the layout's "bkgHeaderMaskNode"
// placeholder stands; false when the layout has none.
bool addHeaderBand(engine::Node& screen, int z);
// A button's name from its layout placeholder's ("btnAllNode" -> "btnAll"); "" when too short.
std::string widgetName(const std::string& placeholder);
// Items keep their own size; the lists are as wide as the screen, so centre them by margin.
void centreItem(engine::Node& item, float listWidth);
// The vertical, bouncing, inertial list both screens scroll their cards in, centred on the
// visible area and named "scrollingNode"; `backgroundImage` may be null.
std::unique_ptr<PackListView> makePackList(engine::Size size, float itemsMargin, bool clipping,
                                           const char* backgroundImage);

// The text of a language key, or `english` when the language file lacks it.
std::string localized(const char* key, const char* english);
// A number as the player's language writes it.
std::string shownNumber(int value);
// "<solved> / <levels in a pack>", both numbers in the player's language.
std::string progressText(int solved);
// "Flash" ... "Expert" in the player's language; "" outside 0..4.
std::string difficultyName(int mode);

}  // namespace gui::levelpacks
