// Test helper: records every rules-engine event with a copy of its payload, in order.
#include "EventRecorder.h"

#include <utility>

#include "core/Events.h"

namespace core::test {

namespace {

using Kind = PayloadKind;

}  // namespace

// This table decides both which events are recorded and how decode() casts their untyped payload.
// An event without a row is not heard, and a row with the wrong kind makes decode() read the
// object as a type it isn't.
const std::vector<std::pair<const char*, PayloadKind>>& ruleEvents() {
    using namespace core::Events;
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const std::vector<std::pair<const char*, Kind>> table = {
        {EVENT_EMPTY_CELL_SELECTED, Kind::OneCell},
        {EVENT_EMPTY_CELL_UNSELECTED, Kind::OneCell},
        {EVENT_FILLED_CELL_SELECTED, Kind::OneCell},
        {EVENT_FILLED_CELL_UNSELECTED, Kind::OneCell},
        {EVENT_EMPTY_CELL_SELECT_ROW_COL, Kind::Cells},
        {EVENT_EMPTY_CELL_UNSELECT_ROW_COL, Kind::Cells},
        {EVENT_FILLED_CELL_SELECT_MATCHING, Kind::Cells},
        {EVENT_FILLED_CELL_UNSELECT_MATCHING, Kind::Cells},
        {EVENT_FILLED_CELL_SELECT_NOTES, Kind::Cells},
        {EVENT_FILLED_CELL_UNSELECT_NOTES, Kind::Cells},
        {EVENT_HIGHLIGHT_NOTES, Kind::Cells},
        {EVENT_UN_HIGHLIGHT_NOTES, Kind::Cells},
        {EVENT_CELL_COMPLETED, Kind::OneCell},
        {EVENT_COMPLETED_SET, Kind::Cells},
        {EVENT_NUMBER_COMPLETED, Kind::Int},
        {EVENT_GAME_COMPLETED, Kind::Cells},
        {EVENT_WRONG_ATTEMPT, Kind::OneCell},
        {EVENT_INVALID_ATTEMPT, Kind::None},
        {EVENT_SCORE_UPDATED, Kind::Int},
        {EVENT_MULTIPLIER_UPDATED, Kind::Int},
        {EVENT_HINTS_UPDATED, Kind::Int},
        {EVENT_BROKEN_RUN_UPDATED, Kind::Int},
        {EVENT_ALLOWED_MISTAKES, Kind::Int},
        {EVENT_SELECTABLE_NOTES, Kind::None},
        {EVENT_UNSELECTABLE_NOTES, Kind::None},
        {EVENT_AVAILABLE_NUMBERS, Kind::None},
        {EVENT_NOTE_ADDED, Kind::Int},
        {EVENT_NOTE_REMOVED, Kind::Int},
        {EVENT_NOTES_AUTO_REMOVED, Kind::Cells},
        {EVENT_ALL_NOTES_CLEARED, Kind::OneCell},
        {EVENT_WRONG_NOTE_ADDED, Kind::Int},
        {EVENT_WRONG_NOTE_REMOVED, Kind::Int},
        {EVENT_UNHIGHLIGHT_REDO_BTN, Kind::None},
    };
    return table;
}

namespace {

// Copies the payload out, since the publisher's object may change or be gone once the dispatch
// ends. A missing payload becomes NoPayload, so Recorded::number(), cell() or cells() then throws
// std::bad_variant_access and the test fails.
Payload decode(Kind kind, void* data) {
    if (kind == Kind::None) {
        return data == nullptr ? Payload{NoPayload{}} : Payload{-999999};  // flags a stray payload
    }
    if (data == nullptr) {
        return NoPayload{};
    }
    switch (kind) {
        case Kind::Int:
            return *static_cast<int*>(data);
        case Kind::OneCell:
            return *static_cast<Cell*>(data);
        case Kind::Cells:
            return *static_cast<std::vector<Cell>*>(data);
        // Already handled above; the case is here so that the switch names each kind.
        case Kind::None:
            break;
    }
    return NoPayload{};
}

}  // namespace

EventRecorder::EventRecorder(engine::EventDispatcher& dispatcher) : dispatcher_(dispatcher) {
    for (const auto& [name, kind] : ruleEvents()) {
        dispatcher_.addCustomEventListener(
            name,
            [this, kind = kind](engine::EventCustom* e) {
                // kind is captured by copy because the listener outlives the loop. The name and
                // payload are copied too, so an entry depends on nothing from the dispatch.
                events_.push_back({e->getEventName(), decode(kind, e->getUserData())});
            },
            this);
    }
}

EventRecorder::~EventRecorder() {
    // The listeners hold this, so they must go before events_ does. The target passed on
    // registration finds them all at once, and the dispatcher has to outlive the recorder.
    dispatcher_.removeEventListenersForTarget(this);
}

std::vector<std::string> EventRecorder::names() const {
    std::vector<std::string> out;
    for (const auto& e : events_) {
        out.push_back(e.name);
    }
    return out;
}

// Returns copies, which stay valid after clear(). An event that was never published gives an empty
// list, so check the size before indexing.
std::vector<Recorded> EventRecorder::named(const std::string& name) const {
    std::vector<Recorded> out;
    for (const auto& e : events_) {
        if (e.name == name) {
            out.push_back(e);
        }
    }
    return out;
}

// Repeated cells stay repeated, which the tests rely on.
std::vector<int> indexesOf(const std::vector<Cell>& cells) {
    std::vector<int> out;
    for (const auto& c : cells) {
        out.push_back(c.getIndex());
    }
    return out;
}

}  // namespace core::test
