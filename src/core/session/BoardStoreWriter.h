// Keeps the saved game in step with one board session: it hears the rules' events and
// writes each change once, at the moment it happens, in today's stored formats. The
// session groups an intent's writes into one transaction around the call that publishes.
#pragma once

#include <vector>

#include "engine/base/EventDispatcher.h"

namespace core {

class BoardSession;

class BoardStoreWriter {
  public:
    BoardStoreWriter(BoardSession& session, engine::EventDispatcher& events);
    ~BoardStoreWriter();
    BoardStoreWriter(const BoardStoreWriter&) = delete;
    BoardStoreWriter& operator=(const BoardStoreWriter&) = delete;

    // The next note the rules take away is the player's own removal: it is stored even
    // while auto-fill is off (an auto-filled candidate taken away is not).
    void storeNextNoteRemoval() { m_storeNoteRemoval = true; }

  private:
    void listen(const char* name, void (BoardStoreWriter::*handler)(engine::EventCustom*));
    void onScore(engine::EventCustom* e);
    void onMultiplier(engine::EventCustom* e);
    void onMistakes(engine::EventCustom* e);
    void onHints(engine::EventCustom* e);
    void onCellCompleted(engine::EventCustom* e);
    void onNotesCleared(engine::EventCustom* e);
    void onNotesAutoRemoved(engine::EventCustom* e);
    void onNoteAdded(engine::EventCustom* e);
    void onNoteRemoved(engine::EventCustom* e);
    void onProNote(engine::EventCustom* e);
    void onGameCompleted(engine::EventCustom* e);

    BoardSession& m_session;
    engine::EventDispatcher& m_events;
    std::vector<engine::ListenerId> m_listeners;
    bool m_storeNoteRemoval = false;
};

}  // namespace core
