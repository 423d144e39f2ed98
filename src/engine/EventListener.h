// Input listeners: one-by-one touch listeners (the mouse is a touch), keyboard listeners and
// mouse listeners (wheel, right click, pointer moves), with the records they receive.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/Types.h"

namespace engine {

// One finger (or the mouse) in design coordinates, origin bottom-left.
class Touch {
  public:
    Touch(int id, Vec2 location)
        : id_(id), location_(location), previous_(location), start_(location) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(Vec2 p) {
        previous_ = location_;
        location_ = p;
    }

  private:
    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

// Modifier keys held with a key (bits).
enum KeyModifier : unsigned {
    KEY_MOD_NONE = 0,
    KEY_MOD_CTRL = 1,
    KEY_MOD_SHIFT = 2,
    KEY_MOD_ALT = 4,
};

class Event {
  public:
    enum class Type { Touch, Keyboard, Mouse };
    explicit Event(Type t) : type_(t) {}
    Type getType() const { return type_; }
    // Listeners after the current one do not receive this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

    // The modifier keys held with a key (keyboard events; none for the others).
    unsigned getModifiers() const { return modifiers_; }
    void setModifiers(unsigned m) { modifiers_ = m; }

  private:
    Type type_;
    bool stopped_ = false;
    unsigned modifiers_ = KEY_MOD_NONE;
};

enum class KeyCode {
    KEY_NONE,
    KEY_BACK,  // Escape on desktop, the Android back key
    KEY_ENTER,
    KEY_SPACE,
    KEY_LEFT_ARROW,
    KEY_RIGHT_ARROW,
    KEY_UP_ARROW,
    KEY_DOWN_ARROW,
    // Digits of the top row and of the keypad alike.
    KEY_0,
    KEY_1,
    KEY_2,
    KEY_3,
    KEY_4,
    KEY_5,
    KEY_6,
    KEY_7,
    KEY_8,
    KEY_9,
    KEY_DELETE,
    KEY_BACKSPACE,
    KEY_TAB,
    KEY_F1,
    KEY_F11,
    KEY_E,
    KEY_H,
    KEY_N,
    KEY_Y,
    KEY_Z,
    KEY_OTHER,
};

// The digit of a digit key, else -1.
inline int keyDigit(KeyCode key) {
    int k = static_cast<int>(key) - static_cast<int>(KeyCode::KEY_0);
    return k >= 0 && k <= 9 ? k : -1;
}

struct KeyStroke {
    KeyCode key = KeyCode::KEY_NONE;
    unsigned modifiers = KEY_MOD_NONE;
};

// A key by its name as the automation protocol and the docs write it: "escape" (or "back"),
// "enter", "space", "tab", "delete", "backspace", "left", "right", "up", "down", "f11",
// "0"-"9", "e", "h", "n", "y", "z", with "ctrl+", "shift+", "alt+" before it in any order
// ("ctrl+shift+z"). Case does not matter. nullopt for anything else.
std::optional<KeyStroke> parseKeyName(std::string_view name);

class EventListener {
  public:
    virtual ~EventListener() = default;
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

  private:
    bool enabled_ = true;
};

// The began call-back claims the touch by answering true; only a claimed touch is followed
// by moved, ended or cancelled. With swallowing on, a claimed touch reaches no listener
// below this one.
class EventListenerTouchOneByOne final : public EventListener {
  public:
    static std::shared_ptr<EventListenerTouchOneByOne> create() {
        return std::make_shared<EventListenerTouchOneByOne>();
    }
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }

  private:
    bool swallow_ = false;
};

class EventListenerKeyboard final : public EventListener {
  public:
    static std::shared_ptr<EventListenerKeyboard> create() {
        return std::make_shared<EventListenerKeyboard>();
    }
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

// The mouse beyond its left button (which is touch 0): the wheel, the right button and the
// pointer's moves, in design coordinates. Listeners hear them in the same order as touches;
// stopPropagation keeps an event from those below.
class EventListenerMouse final : public EventListener {
  public:
    static std::shared_ptr<EventListenerMouse> create() {
        return std::make_shared<EventListenerMouse>();
    }
    // dy > 0: the wheel turned away from the player (scroll up), in notches.
    std::function<void(Vec2 at, float dy, Event*)> onScroll;
    std::function<void(Vec2 at, Event*)> onSecondaryClick;
    std::function<void(Vec2 at, Event*)> onMove;
};

}  // namespace engine
