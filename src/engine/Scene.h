// Scenes (roots of what is shown) and the slide transitions that replace one by another.
#pragma once

#include <memory>

#include "engine/Node.h"

namespace engine {

// A scene covers the design area; its origin is the bottom-left corner.
class Scene : public Node {
  public:
    static std::unique_ptr<Scene> create();
    Scene();
    const char* getTypeName() const override { return "Scene"; }
    virtual bool isTransition() const { return false; }
};

// Shows the outgoing and incoming scenes while the incoming one slides in. The incoming
// scene enters when the transition starts and is told it has entered (its entered
// call-back) when the slide ends; the outgoing scene exits then.
class TransitionScene : public Scene {
  public:
    ~TransitionScene() override;
    const char* getTypeName() const override { return "TransitionScene"; }
    bool isTransition() const override { return true; }
    float getDuration() const { return duration_; }
    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    bool isFinished() const { return finished_; }

    // Director side.
    void setOutScene(std::unique_ptr<Scene> out) { out_ = std::move(out); }
    std::unique_ptr<Scene> takeInScene();
    std::unique_ptr<Scene> takeOutScene();
    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, Color3B parentColor,
               std::uint8_t parentOpacity) override;

  protected:
    TransitionScene(float duration, std::unique_ptr<Scene> in, float fromX);

  private:
    void finish();
    float duration_;
    float fromX_;
    std::unique_ptr<Scene> in_;
    std::unique_ptr<Scene> out_;
    bool finished_ = false;
};

// The new scene slides in from the left edge.
class TransitionSlideInL final : public TransitionScene {
  public:
    static std::unique_ptr<TransitionSlideInL> create(float duration, std::unique_ptr<Scene> scene);
    const char* getTypeName() const override { return "TransitionSlideInL"; }

  private:
    TransitionSlideInL(float d, std::unique_ptr<Scene> s);
};

// The new scene slides in from the right edge.
class TransitionSlideInR final : public TransitionScene {
  public:
    static std::unique_ptr<TransitionSlideInR> create(float duration, std::unique_ptr<Scene> scene);
    const char* getTypeName() const override { return "TransitionSlideInR"; }

  private:
    TransitionSlideInR(float d, std::unique_ptr<Scene> s);
};

}  // namespace engine
