// Publishing a named event with no payload, for screens and dialogs.
#pragma once

#include <string_view>

#include "engine/base/EventDispatcher.h"

namespace core {

// The dispatcher is passed in, never looked up: each screen hands over the dispatcher it
// listens on, so tests and screens can run side by side without a process-wide instance.
class EventUtils {
  public:
    static void dispatchEvent(engine::EventDispatcher& dispatcher, std::string_view name);
};

}  // namespace core
