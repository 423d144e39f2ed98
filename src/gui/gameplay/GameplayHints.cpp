// Hints: the two hint boxes and their count, using a hint, and the pool countdown with its
// hand-over to the host while the board is closed.
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/Events.h"
#include "gui/gameplay/GameplayGUIIDs.h"
#include "gui/gameplay/GameplayScene.h"
#include "platform/bridge/HostBridge.h"
#include "platform/localization/LocManager.h"

namespace gui {

namespace {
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
    disableHints();
    updateHintText(m_game.getHintCount());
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
            label->setString(platform::LocManager::GetInstance()->formatNumber(count));
            label->setFontSize(24);
        } else if (int left = m_session.hintCountdown(); left > 0) {
            // The pool is empty and the countdown runs: the time to the next free hint.
            label->setString(formatCountdown(left));
            label->setFontSize(20);
        } else {
            label->setString(GUIIDs::TXT_GET_FREE_HINTS);
            label->setFontSize(13);
        }
    }
}

std::string GameplayScene::formatCountdown(int seconds) {
    seconds = std::max(0, seconds);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
    return buf;
}

void GameplayScene::updateHint() {
    updateHintText(m_game.getHintCount());
}

void GameplayScene::handleHintButtonClick() {
    m_events.dispatchCustomEvent(core::Events::EVENT_BTN_HINT);
    m_session.useHint();
}

void GameplayScene::handleHintButtonOnDisableClick() {
    m_events.dispatchCustomEvent(core::Events::EVENT_BTN_HINT);
}

void GameplayScene::CBHintsUpdated(engine::EventCustom* e) {
    const int* count = e ? static_cast<const int*>(e->getUserData()) : nullptr;
    if (!count) {
        return;
    }
    updateHintText(*count);
    if (*count == 0 && m_session.hintCountdown() > 0) {
        startHintCountdown();
    }
}

// A countdown handed from one timer to the other counts its next second from the hand-over
// (as the clock does when it stops and goes on): the part-second before it is not counted.
void GameplayScene::startHintCountdown() {
    m_hintCountdownRuns = true;
    if (m_clockEverySecond) {
        unschedule(kHintTick);
    } else if (!isScheduled(kHintTick)) {
        schedule([this](float dt) { hintTimer(dt); }, 1.0f, kHintTick);
    }
}

void GameplayScene::stopHintCountdown() {
    m_hintCountdownRuns = false;
    unschedule(kHintTick);
}

void GameplayScene::hintTimer(float) {
    hintSecond(m_session.hintTick());
}

void GameplayScene::hintSecond(bool gaveHint) {
    if (gaveHint) {
        stopHintCountdown();
    }
    updateHint();
}

void GameplayScene::checkHintTimer() {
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
    if (m_session.resumeStoredCountdown()) {
        startHintCountdown();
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

// Host answer -1 (it kept nothing) with a countdown still stored: that countdown runs on.
void GameplayScene::updateHintTime(int answer) {
    if (m_session.applyHostCountdown(answer)) {
        updateHint();
    } else if (m_session.hintCountdown() > 0) {
        startHintCountdown();
    }
}

void GameplayScene::handOverHintTime() {
    isTimer = true;
    int left = m_session.countdownToHandOver();
    if (left > 0) {
        platform::jniTimer(left);
    }
}

}  // namespace gui
