/*
 * Subscribes to board events by name and turns them into writes on the session's state. Some
 * handlers take the new value from the event's payload; the note added, note removed and pro note
 * handlers ignore the payload and ask the game for the selected cell, so they depend on the
 * selection when they run. Whether an ordinary note change is stored also depends on the auto-fill
 * setting and, for removals, on a one-shot flag raised beforehand through storeNextNoteRemoval.
 */
#include "core/session/BoardStoreWriter.h"

#include "core/Events.h"
#include "core/session/BoardSession.h"
#include "core/session/HintRules.h"

namespace core {

namespace E = Events;

namespace {
// The cast cannot check the payload's type: an event bound to a handler that uses this must carry
// a pointer to int. A null event or null payload gives nullptr, which the handlers treat as
// nothing to store.
const int* intOf(engine::EventCustom* e) {
    return e ? static_cast<const int*>(e->getUserData()) : nullptr;
}
const Cell* cellOf(engine::EventCustom* e) {
    return e ? static_cast<const Cell*>(e->getUserData()) : nullptr;
}
const std::vector<Cell>* cellsOf(engine::EventCustom* e) {
    return e ? static_cast<const std::vector<Cell>*>(e->getUserData()) : nullptr;
}
}  // namespace

BoardStoreWriter::BoardStoreWriter(BoardSession& session, engine::EventDispatcher& events)
    : m_session(session), m_events(events) {
    listen(E::EVENT_SCORE_UPDATED, &BoardStoreWriter::onScore);
    listen(E::EVENT_MULTIPLIER_UPDATED, &BoardStoreWriter::onMultiplier);
    listen(E::EVENT_ALLOWED_MISTAKES, &BoardStoreWriter::onMistakes);
    // Both events carry a count that replaces the same stored wrong attempts, so the later one
    // wins.
    listen(E::EVENT_BROKEN_RUN_UPDATED, &BoardStoreWriter::onMistakes);
    listen(E::EVENT_HINTS_UPDATED, &BoardStoreWriter::onHints);
    listen(E::EVENT_CELL_COMPLETED, &BoardStoreWriter::onCellCompleted);
    listen(E::EVENT_ALL_NOTES_CLEARED, &BoardStoreWriter::onNotesCleared);
    listen(E::EVENT_NOTES_AUTO_REMOVED, &BoardStoreWriter::onNotesAutoRemoved);
    listen(E::EVENT_NOTE_ADDED, &BoardStoreWriter::onNoteAdded);
    listen(E::EVENT_NOTE_REMOVED, &BoardStoreWriter::onNoteRemoved);
    listen(E::EVENT_WRONG_NOTE_ADDED, &BoardStoreWriter::onProNote);
    listen(E::EVENT_WRONG_NOTE_REMOVED, &BoardStoreWriter::onProNote);
    listen(E::EVENT_GAME_COMPLETED, &BoardStoreWriter::onGameCompleted);
}

BoardStoreWriter::~BoardStoreWriter() {
    // The registered callbacks capture this, so they must be gone before the object is. The
    // dispatcher therefore has to outlive the writer.
    for (engine::ListenerId id : m_listeners) {
        m_events.removeEventListener(id);
    }
}

void BoardStoreWriter::listen(const char* name,
                              void (BoardStoreWriter::*handler)(engine::EventCustom*)) {
    m_listeners.push_back(m_events.addCustomEventListener(
        name, [this, handler](engine::EventCustom* e) { (this->*handler)(e); }, this));
}

void BoardStoreWriter::onScore(engine::EventCustom* e) {
    if (const int* v = intOf(e)) {
        m_session.state().setScore(*v);
    }
}

void BoardStoreWriter::onMultiplier(engine::EventCustom* e) {
    if (const int* v = intOf(e)) {
        m_session.state().setMultiplier(*v);
    }
}

void BoardStoreWriter::onMistakes(engine::EventCustom* e) {
    if (const int* v = intOf(e)) {
        m_session.state().setWrongAttempts(*v);
    }
}

// An emptied pool starts the countdown to the next free hint.
void BoardStoreWriter::onHints(engine::EventCustom* e) {
    const int* count = intOf(e);
    if (!count) {
        return;
    }
    m_session.state().setHints(*count);
    if (*count == 0) {
        // The session's running countdown and its stored copy are set together, so both start from
        // the same 300 seconds.
        m_session.m_hintCountdown = hints::COUNTDOWN_SECONDS;
        m_session.state().setHintElapsedTime(hints::COUNTDOWN_SECONDS);
    }
}

void BoardStoreWriter::onCellCompleted(engine::EventCustom* e) {
    if (const Cell* cell = cellOf(e); cell && cell->isValidPosition()) {
        m_session.state().setCell(*cell, false);
    }
}

void BoardStoreWriter::onNotesCleared(engine::EventCustom* e) {
    // The payload holds the notes as they were; the digit itself is stored with the
    // completed cell.
    if (const Cell* payload = cellOf(e);
        payload && payload->isValidPosition() && !payload->notes().empty()) {
        // The payload is const and still lists the old notes, so a copy is emptied and saved
        // instead.
        Cell cell = *payload;
        cell.setNotes({});
        m_session.state().SaveCellNotesChange(cell);
    }
}

void BoardStoreWriter::onNotesAutoRemoved(engine::EventCustom* e) {
    const std::vector<Cell>* cells = cellsOf(e);
    if (!cells || m_session.state().getAutoFillNotesBtn()) {
        return;
    }
    for (const Cell& cell : *cells) {
        m_session.state().setCell(cell, true);
    }
}

// With auto-fill on the candidates come from the board, not from the player: they are not
// stored, the player's own removals are.
void BoardStoreWriter::onNoteAdded(engine::EventCustom*) {
    if (!m_session.state().getAutoFillNotesBtn()) {
        m_session.state().setCell(m_session.game().getSelectedCell(), true);
    }
}

void BoardStoreWriter::onNoteRemoved(engine::EventCustom*) {
    // With auto-fill off and no flag raised, the removal is not stored. The flag is cleared only
    // after a store, so it covers one removal and stays raised until that removal comes.
    if (m_session.state().getAutoFillNotesBtn() || m_storeNoteRemoval) {
        m_session.state().setCell(m_session.game().getSelectedCell(), true);
        m_storeNoteRemoval = false;
    }
}

void BoardStoreWriter::onProNote(engine::EventCustom*) {
    // The selected cell supplies only the position; the contents stored are the ones the game's
    // board holds there.
    const Cell selected = m_session.game().getSelectedCell();
    if (selected.isValidPosition()) {
        m_session.state().setCell(
            m_session.game().getCell(selected.getRowId(), selected.getColumnId()), true);
    }
}

void BoardStoreWriter::onGameCompleted(engine::EventCustom*) {
    m_session.recordWin();
}

}  // namespace core
