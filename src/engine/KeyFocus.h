// Keyboard focus over the buttons on screen, for menus and dialogs: the arrow keys move a
// visible focus to the nearest button that way, Tab and Shift+Tab step through them in
// reading order, Enter presses the focused button (or, with none, the screen's default).
// The pointer moving over a button focuses it too, so buttons show where a click acts.
//
// A button takes part when a press at its centre would reach it: hidden, disabled and
// covered buttons (under a dialog, which swallows touches) are skipped, so a dialog's
// buttons are the only ones while it shows. Keys a screen handles itself (it stops their
// propagation, as the board does with the arrows) never reach the focus.
#pragma once

#include <vector>

#include "engine/EventListener.h"
#include "engine/Node.h"

namespace engine {

class Director;
class Renderer;
class Widget;

class KeyFocus {
  public:
    explicit KeyFocus(Director& director) : director_(director) {}

    // A key no listener stopped; answers whether the focus used it.
    bool onKey(KeyCode key, unsigned modifiers);
    // The pointer (no button held) is at a design point. Answers whether it is over a
    // button that would take a click.
    bool onPointer(Vec2 at);
    // The focused widget (null when none, or it is no longer pressable).
    Widget* focused() const;
    // Draws the focus ring over the scene.
    void draw(Renderer& renderer) const;

  private:
    std::vector<Widget*> candidates() const;
    void focus(Widget* w, bool byPointer);

    Director& director_;
    NodeHandle focus_;
    bool byPointer_ = false;
};

}  // namespace engine
