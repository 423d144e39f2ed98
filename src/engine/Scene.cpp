// Scenes and slide transitions.
#include "engine/Scene.h"

#include "engine/Action.h"
#include "engine/Director.h"

namespace engine {

// Builds scenes sized to the design area and runs slides between two of them. A transition is
// itself a scene that holds both: entering it puts the incoming scene at its start offset, enters
// it and starts two actions of equal length, one moving that scene, one on the transition calling
// finish(). That only raises a flag; both scenes stay owned here until takeInScene() and
// takeOutScene() hand them over.
std::unique_ptr<Scene> Scene::create() {
    return std::make_unique<Scene>();
}

Scene::Scene() {
    Director* d = Director::getInstance();
    setContentSize(d ? d->getWinSize() : Size(480, 800));
}

TransitionScene::TransitionScene(float duration, std::unique_ptr<Scene> in, float fromX)
    : duration_(duration < 0 ? 0 : duration), fromX_(fromX), in_(std::move(in)) {}

TransitionScene::~TransitionScene() {
    // Scenes still held (a transition dropped half way) leave cleanly.
    if (in_ && in_->isRunning()) {
        in_->onExit();
    }
    if (out_ && out_->isRunning()) {
        out_->onExit();
    }
}

std::unique_ptr<Scene> TransitionScene::takeInScene() {
    return std::move(in_);
}
std::unique_ptr<Scene> TransitionScene::takeOutScene() {
    return std::move(out_);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (!in_) {
        // With nothing to slide in, the transition is over at once and starts no action.
        finished_ = true;
        return;
    }
    in_->setPosition(fromX_, 0);
    in_->onEnter();
    // The incoming scene slides; the end is timed on the transition itself, which the
    // scenes' own code cannot stop. Then the director swaps the scenes.
    in_->runAction(MoveTo::create(duration_, Vec2(0, 0)));
    runAction(
        Sequence::create(DelayTime::create(duration_), CallFunc::create([this] { finish(); })));
}

void TransitionScene::finish() {
    if (in_) {
        // The move runs as a separate action, so the end position is set here whichever of the two
        // ends first.
        in_->setPosition(0, 0);
    }
    finished_ = true;
    markDirty();
}

// Does not pass the exit on to the held scenes; one still running gets its onExit() from the
// destructor.
void TransitionScene::onExit() {
    Scene::onExit();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform,
                            Color3B parentColor, std::uint8_t parentOpacity) {
    if (out_) {
        out_->visit(renderer, parentTransform, parentColor, parentOpacity);
    }
    // Drawn second, so the incoming scene covers the outgoing one.
    if (in_) {
        in_->visit(renderer, parentTransform, parentColor, parentOpacity);
    }
}

namespace {
float designWidth() {
    Director* d = Director::getInstance();
    return d ? d->getWinSize().width : 480;
}
}  // namespace

std::unique_ptr<TransitionSlideInL> TransitionSlideInL::create(float d, std::unique_ptr<Scene> s) {
    return std::unique_ptr<TransitionSlideInL>(new TransitionSlideInL(d, std::move(s)));
}
// With a width of 480 the scene starts at x = -480 and moves to 0.
TransitionSlideInL::TransitionSlideInL(float d, std::unique_ptr<Scene> s)
    : TransitionScene(d, std::move(s), -designWidth()) {}

std::unique_ptr<TransitionSlideInR> TransitionSlideInR::create(float d, std::unique_ptr<Scene> s) {
    return std::unique_ptr<TransitionSlideInR>(new TransitionSlideInR(d, std::move(s)));
}
TransitionSlideInR::TransitionSlideInR(float d, std::unique_ptr<Scene> s)
    : TransitionScene(d, std::move(s), designWidth()) {}

}  // namespace engine
