/*
 * Keeps one scene factory per screen id and turns a request for a screen into a scene change on
 * the director. A request runs from go() or leaveOnce() through make(), which looks up the factory
 * and calls it, to showScene(), which hands the scene over with or without a slide. add() has to
 * fill a screen's slot first; an empty slot yields null and the running scene stays.
 */
#include "gui/common/Navigator.h"

#include <iostream>

#include "engine/Director.h"
#include "engine/base/Services.h"

namespace gui {

namespace {
// Indexed by the ScreenId value, so the order must follow the enum: Stats is 7 and picks
// "statistics".
constexpr std::array<std::string_view, kScreenCount> kNames = {
    "entry",       "main menu",  "difficulty", "board",   "tutorial",
    "level packs", "level list", "statistics", "options", "language"};

std::size_t index(ScreenId id) {
    return static_cast<std::size_t>(id);
}
}  // namespace

Navigator& Navigator::current() {
    return engine::Services::current().get<Navigator>();
}

void Navigator::add(ScreenId id, Factory make) {
    // Adding the same id again replaces the earlier factory.
    factories_[index(id)] = std::move(make);
}

bool Navigator::has(ScreenId id) const {
    return static_cast<bool>(factories_[index(id)]);
}

std::unique_ptr<engine::Scene> Navigator::make(ScreenId id, const ScreenArgs& args) const {
    const Factory& factory = factories_[index(id)];
    if (!factory) {
        std::cerr << "navigator: no " << name(id) << " screen in this game\n";
        return nullptr;
    }
    return factory(args);
}

bool Navigator::go(ScreenId id, Slide slide, float seconds, const ScreenArgs& args) const {
    if (!engine::Director::getInstance()) {
        return false;
    }
    auto scene = make(id, args);
    if (!scene) {
        return false;
    }
    showScene(std::move(scene), slide, seconds);
    return true;
}

std::string_view Navigator::name(ScreenId id) {
    return kNames[index(id)];
}

bool leaveOnce(bool& leaving, ScreenId screen, Slide slide, float seconds, const ScreenArgs& args) {
    if (leaving || !engine::Director::getInstance()) {
        return false;
    }
    auto scene = navigator().make(screen, args);
    if (!scene) {
        return false;
    }
    // Set only once a scene exists, so a screen that could not be made leaves the caller free to
    // try again.
    leaving = true;
    showScene(std::move(scene), slide, seconds);
    return true;
}

void showScene(std::unique_ptr<engine::Scene> scene, Slide slide, float seconds) {
    engine::Director* d = engine::Director::getInstance();
    if (!d || !scene) {
        return;
    }
    switch (slide) {
        case Slide::FromRight:
            d->replaceScene(engine::TransitionSlideInR::create(seconds, std::move(scene)));
            break;
        case Slide::FromLeft:
            d->replaceScene(engine::TransitionSlideInL::create(seconds, std::move(scene)));
            break;
        case Slide::None:
            d->replaceScene(std::move(scene));
            break;
    }
}

}  // namespace gui
