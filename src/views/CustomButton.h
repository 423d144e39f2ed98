// A button that reports a finished press to a member function of its owner.
#pragma once

#include <functional>
#include <memory>

#include "engine/Button.h"
#include "platform/sound/SoundUtils.h"

namespace views {

template <class T>
class CustomButton : public engine::Button {
  public:
    using Callback = void (T::*)(engine::Node* sender);

    static std::unique_ptr<CustomButton> create() { return std::make_unique<CustomButton>(); }
    const char* getTypeName() const override { return "CustomButton"; }

    // The owner must outlive the button (screens own their buttons through the tree).
    void setOwner(T* owner) { owner_ = owner; }
    T* getOwner() const { return owner_; }
    void setCallback(Callback callback) {
        callback_ = callback;
        // Kept as a function so the press test below is a plain empty check.
        call_ = nullptr;
        if (callback != nullptr) {
            call_ = [callback](T* owner, engine::Node* sender) { (owner->*callback)(sender); };
        }
    }
    Callback getCallback() const { return callback_; }

    void onEnter() override {
        engine::Button::onEnter();
        setTouchEnabled(true);
        addTouchEventListener([this](engine::Node* sender, TouchEventType type) {
            // Only a press lifted inside the button counts; a cancelled one does nothing.
            if (type != TouchEventType::ENDED) {
                return;
            }
            SoundUtils::getInstance()->playEfxBtnTouched();
            if (owner_ && call_) {
                call_(owner_, sender);
            }
        });
    }

  private:
    T* owner_ = nullptr;
    Callback callback_ = nullptr;
    std::function<void(T*, engine::Node*)> call_;
};

}  // namespace views
