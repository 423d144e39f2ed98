// Hints: the two hint boxes and their count, using a hint, and the pool countdown with its
// hand-over to the host while the board is closed.
#include <string>

#include "core/Events.h"
#include "gui/gameplay/GameplayGUIIDs.h"
#include "gui/gameplay/GameplayScene.h"
#include "platform/bridge/HostBridge.h"

namespace gui {

namespace {
constexpr int kCountdownSeconds = 300;
constexpr int kNoCountdown = -2;
constexpr const char* kHintTick = "hintTimer";
constexpr const char* kHostPoll = "jniHintTimer";
}  // namespace

void GameplayScene::createHintBtns() {
    // Both boxes are part of the layout; only their starting state is set here.
    if (engine::Node* on = child(GUIIDs::NODE_HINT_PARENT)) {
        on->setVisible(false);
    }
}

void GameplayScene::initHints() {
    int hints = m_state.getHints();
    m_game.setHintCount(hints);
    disableHints();
    updateHintText(hints);
}

void GameplayScene::enableHints() {
    engine::Node* on = child(GUIIDs::NODE_HINT_PARENT);
    engine::Node* off = child(GUIIDs::NODE_HINT_DISABLED_PARENT);
    if (off) {
        off->setVisible(false);
    }
    if (on) {
        on->setVisible(!m_game.isProMode());
    }
}

void GameplayScene::disableHints() {
    engine::Node* on = child(GUIIDs::NODE_HINT_PARENT);
    engine::Node* off = child(GUIIDs::NODE_HINT_DISABLED_PARENT);
    if (on) {
        on->setVisible(false);
    }
    if (off) {
        off->setVisible(!m_game.isProMode());
    }
}

void GameplayScene::updateHintText(int count) {
    for (const char* box : {GUIIDs::NODE_HINT_PARENT, GUIIDs::NODE_HINT_DISABLED_PARENT}) {
        engine::Node* parent = child(box);
        engine::Node* holder =
            parent ? parent->getChildren().empty() ? nullptr : parent->getChildren()[0] : nullptr;
        auto* label =
            holder ? holder->getChildByName<engine::Label>(GUIIDs::TEXT_HINT_COUNT) : nullptr;
        if (!label) {
            continue;
        }
        if (count > 0) {
            label->setString(std::to_string(count));
            label->setFontSize(24);
        } else {
            label->setString(GUIIDs::TXT_GET_FREE_HINTS);
            label->setFontSize(13);
        }
    }
}

void GameplayScene::updateHint() {
    int hints = m_state.getHints();
    m_game.setHintCount(hints);
    updateHintText(hints);
}

void GameplayScene::handleHintButtonClick() {
    m_events.dispatchCustomEvent(core::Events::EVENT_BTN_HINT);
    if (m_state.getHints() <= 0) {
        return;
    }
    core::Cell selected = m_game.getSelectedCell();
    if (selected.getNumber() != 0) {
        return;  // the box shows only for an empty cell; a stale tap spends nothing
    }
    int digit = m_game.getHint(selected);
    if (digit > 0) {
        m_game.updateCell(selected, digit, m_state.getAutoRemoveNotes());
    }
}

void GameplayScene::handleHintButtonOnDisableClick() {
    m_events.dispatchCustomEvent(core::Events::EVENT_BTN_HINT);
}

void GameplayScene::CBHintsUpdated(engine::EventCustom* e) {
    const int* count = e ? static_cast<const int*>(e->getUserData()) : nullptr;
    if (!count) {
        return;
    }
    m_state.setHints(*count);
    updateHintText(*count);
    if (*count == 0) {
        m_state.setHintElapsedTime(kCountdownSeconds);
        m_hintCountdown = kCountdownSeconds;
        schedule([this](float dt) { hintTimer(dt); }, 1.0f, kHintTick);
    }
}

void GameplayScene::hintTimer(float) {
    if (m_hintCountdown == kNoCountdown) {
        return;
    }
    if (m_hintCountdown > 0) {
        --m_hintCountdown;
        m_state.setHintElapsedTime(m_hintCountdown);
        return;
    }
    if (m_hintCountdown == 0) {
        m_state.setHints(m_state.getHints() + 1);
        unschedule(kHintTick);
        m_hintCountdown = kNoCountdown;
        m_state.setHintElapsedTime(kNoCountdown);
        updateHint();
    }
}

void GameplayScene::checkHintTimer() {
    m_hintCountdown = m_state.getHintElapsedTime();
    if (m_state.getHints() != 0) {
        return;
    }
    if (isTimer) {
        platform::CBJniHintRemainTime();
        schedule([this](float dt) { jniHintTimer(dt); }, 1.0f, kHostPoll);
        return;
    }
    // Nothing was handed to the host (the board was rebuilt in place): a countdown that was
    // running goes on from the stored seconds.
    if (m_hintCountdown > 0) {
        schedule([this](float dt) { hintTimer(dt); }, 1.0f, kHintTick);
    }
}

void GameplayScene::jniHintTimer(float) {
    int answer = platform::hintJNITime.load();
    if (answer == platform::kNoHintTimeAnswer) {
        return;
    }
    unschedule(kHostPoll);
    updateHintTime(answer);
    isTimer = false;
    platform::hintJNITime.store(platform::kNoHintTimeAnswer);
}

void GameplayScene::updateHintTime(int answer) {
    if (answer == 0) {
        m_state.setHints(m_state.getHints() + 1);
        m_state.setHintElapsedTime(kNoCountdown);
        m_hintCountdown = kNoCountdown;
        updateHint();
    } else if (answer > 0) {
        m_state.setHintElapsedTime(answer);
        m_hintCountdown = answer;
        schedule([this](float dt) { hintTimer(dt); }, 1.0f, kHintTick);
    } else if (answer == -1 && m_hintCountdown > 0) {
        // The host kept nothing, but the store still holds a running countdown.
        schedule([this](float dt) { hintTimer(dt); }, 1.0f, kHintTick);
    }
}

void GameplayScene::handOverHintTime() {
    isTimer = true;
    int left = m_state.getHintElapsedTime();
    if (left > 0) {
        platform::jniTimer(left);
    }
}

}  // namespace gui
