// The rating prompt as the desktop shows it: a small modal dialog over the main menu that
// asks for a rating, with "rate", "later" and "no, thanks".
#pragma once

#include <functional>
#include <string>

#include "platform/rating/RatingPrompt.h"

namespace engine {
class Director;
class Node;
}  // namespace engine

namespace platform::rating {

inline constexpr const char* RATING_DIALOG_NAME = "desktopRatingPrompt";
inline constexpr const char* RATING_BTN_RATE = "btnRatingRate";
inline constexpr const char* RATING_BTN_LATER = "btnRatingLater";
inline constexpr const char* RATING_BTN_DECLINE = "btnRatingDecline";
// Seconds after it is asked for before the dialog first looks for its moment.
inline constexpr float RATING_DIALOG_DELAY = 2.0f;

struct RatingTexts {
    std::string title, text, rate, later, decline;
};

// Puts the dialog on the scene the player is in. It takes every touch while it shows; a
// button or the back key (later) closes it and reports the choice. Null without a scene.
engine::Node* showRatingDialog(engine::Director& director, const RatingTexts& texts,
                               std::function<void(RatingChoice)> onChoice);

// Waits (RATING_DIALOG_DELAY, then once a second) until `ready` answers true, then shows
// the dialog with the texts `texts` gives at that moment, tells `prompt` it is displayed
// and hands it the player's choice.
void presentRatingDialogWhen(engine::Director& director, std::function<bool()> ready,
                             std::function<RatingTexts()> texts, RatingPrompt& prompt);

}  // namespace platform::rating
