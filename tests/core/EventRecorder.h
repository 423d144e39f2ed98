// Test helper: records every rules-engine event with a copy of its payload, in order.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/Cell.h"
#include "engine/base/EventDispatcher.h"

namespace core::test {

struct NoPayload {
    bool operator==(const NoPayload&) const = default;
};
using Payload = std::variant<NoPayload, int, Cell, std::vector<Cell>>;

struct Recorded {
    std::string name;
    Payload payload;

    int number() const { return std::get<int>(payload); }
    const Cell& cell() const { return std::get<Cell>(payload); }
    const std::vector<Cell>& cells() const { return std::get<std::vector<Cell>>(payload); }
};

// Every event name the rules engine publishes, with the kind of its payload.
enum class PayloadKind { None, Int, OneCell, Cells };
const std::vector<std::pair<const char*, PayloadKind>>& ruleEvents();

// Listens to every event the rules engine publishes, decoding each payload by the type
// documented for its name.
class EventRecorder {
  public:
    explicit EventRecorder(engine::EventDispatcher& dispatcher);
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    const std::vector<Recorded>& events() const { return events_; }
    std::vector<std::string> names() const;
    // The events named `name`, in order.
    std::vector<Recorded> named(const std::string& name) const;
    void clear() { events_.clear(); }

  private:
    engine::EventDispatcher& dispatcher_;
    std::vector<Recorded> events_;
};

// Cell indexes of a list, in order: the shortest way to compare unit lists.
std::vector<int> indexesOf(const std::vector<Cell>& cells);

}  // namespace core::test
