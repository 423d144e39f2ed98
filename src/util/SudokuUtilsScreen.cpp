// SudokuUtils screen fitting (undoing the stretch of the design area) and slide transitions.
#include <algorithm>
#include <array>
#include <string_view>

#include "core/Config.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "util/SudokuUtils.h"

namespace {

// The design aspect ratio, height over width, as single precision gives it.
constexpr float kDesignRatio = 1.6666666f;
// The design area is in portrait; 800 / 480 is the ratio in kDesignRatio, so the three constants
// must change together.
constexpr float kDesignWidth = 480;
constexpr float kDesignHeight = 800;

// Backgrounds and headers keep the stretch. The vertical list is longer: an info slider and
// the title may stretch sideways but not in height.
constexpr std::array<std::string_view, 11> kKeepHeight = {
    "bkgNode",        "sprMask",       "bkg",         "bkgMask", "bkgInfoSlider",   "titleNode",
    "gameplayHeader", "bkgHeaderMask", "bkgLanguage", "sprBkg",  "sprMainMenuTitle"};
constexpr std::array<std::string_view, 9> kKeepWidth = {
    "bkgNode",       "sprMask",     "bkg",    "bkgMask",         "gameplayHeader",
    "bkgHeaderMask", "bkgLanguage", "sprBkg", "sprMainMenuTitle"};

// Names must match exactly, case included. N is deduced, which lets one helper search both lists
// although their lengths differ.
template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void SudokuUtils::scaleFactor(engine::Node* node) {
    engine::Director* d = engine::Director::getInstance();
    if (!d) {
        return;
    }
    scaleFactor(node, d->getFrameSize());
}

// Corrects one axis only, the one the frame stretches more. A frame with exactly the design ratio
// returns early and leaves the children's scales untouched.
void SudokuUtils::scaleFactor(engine::Node* node, const engine::Size& frameSize) {
    if (!node || frameSize.width <= 0 || frameSize.height <= 0) {
        return;
    }
    float r = frameSize.height / frameSize.width;
    if (r == kDesignRatio) {
        return;
    }
    // A larger ratio means a frame taller than the design, so heights are reduced; otherwise
    // widths are.
    if (r > kDesignRatio) {
        scaleFactorY(node, frameSize);
    } else {
        scaleFactorX(node, frameSize);
    }
}

void SudokuUtils::scaleFactorY(engine::Node* node, const engine::Size& frameSize) {
    if (!node || frameSize.width <= 0) {
        return;
    }
    float r = frameSize.height / frameSize.width;
    // For a 480 x 960 frame r is 2 and sy is 800 / 960 = 0.833, which cancels the 1.2 times
    // vertical stretch.
    float sy = kDesignHeight / (r * kDesignWidth);
    for (engine::Node* child : node->getChildren()) {
        if (!listed(kKeepHeight, child->getName())) {
            // The scale is set, not multiplied: a vertical scale the child had before is lost, and
            // a second call gives the same result.
            child->setScaleY(sy);
        }
    }
}

void SudokuUtils::scaleFactorX(engine::Node* node, const engine::Size& frameSize) {
    if (!node || frameSize.height <= 0) {
        return;
    }
    // For a 600 x 800 frame this is 480 / (0.75 * 800) = 0.8, which cancels the 1.25 times
    // horizontal stretch.
    float sx = kDesignWidth / ((frameSize.width / frameSize.height) * kDesignHeight);
    for (engine::Node* child : node->getChildren()) {
        if (!listed(kKeepWidth, child->getName())) {
            child->setScaleX(sx);
        }
    }
}

void SudokuUtils::transitionFromRight(std::unique_ptr<engine::Scene> scene) {
    engine::Director* d = engine::Director::getInstance();
    // Without a director or a scene nothing is replaced, and a scene passed in is destroyed on
    // return because this function owns it.
    if (d && scene) {
        d->replaceScene(
            engine::TransitionSlideInR::create(core::Config::TRANSITION_TIME, std::move(scene)));
    }
}

void SudokuUtils::transitionFromLeft(std::unique_ptr<engine::Scene> scene) {
    engine::Director* d = engine::Director::getInstance();
    if (d && scene) {
        // Ownership moves into the transition, so the scene must not be used here afterwards.
        d->replaceScene(
            engine::TransitionSlideInL::create(core::Config::TRANSITION_TIME, std::move(scene)));
    }
}
