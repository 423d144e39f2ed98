// Publishing a named event with no payload.
#include "core/EventUtils.h"

namespace core {

void EventUtils::dispatchEvent(engine::EventDispatcher& dispatcher, std::string_view name) {
    dispatcher.dispatchCustomEvent(name, nullptr);
}

}  // namespace core
