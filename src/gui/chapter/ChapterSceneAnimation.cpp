// ChapterSceneAnimation: localized labels, the status line and the buttons' entrance.
#include "gui/chapter/ChapterSceneAnimation.h"

#include <array>
#include <iostream>

#include "core/Events.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "gui/LocGUIID.h"
#include "gui/chapter/ChapterSelectScene.h"
#include "platform/localization/LocManager.h"

namespace gui {

namespace {
// The order in which the labels are filled.
constexpr std::array<const char*, 10> kLabelKeys = {
    LocGUIID::BTN_FLASH,          LocGUIID::BTN_EASY,        LocGUIID::BTN_MEDIUM,
    LocGUIID::BTN_HARD,           LocGUIID::BTN_EXPERT,      LocGUIID::BTN_RESUME,
    LocGUIID::TXT_RESUME_DISABLE, LocGUIID::TXT_GAME_STATUS, LocGUIID::TXT_PRO_MODE,
    LocGUIID::TXT_TRAINING_MODE};
}  // namespace

// With the difficulty name "Easy" and the status text "Paused", the label shows Easy on its first
// line and Paused on its second.
std::string ChapterSceneAnimation::statusLine(int savedMode, const std::string& localizedStatus) {
    return ChapterSelectScene::difficultyName(savedMode) + "\n" + localizedStatus;
}

void ChapterSceneAnimation::initChapterScenAnimation(engine::Node* root,
                                                     const std::vector<engine::Button*>& buttons,
                                                     bool resumable, int savedMode,
                                                     engine::EventDispatcher* dispatcher) {
    m_resumable = resumable;
    if (root) {
        platform::LocManager* loc = platform::LocManager::GetInstance();
        for (const char* key : kLabelKeys) {
            // A missing label is logged and skipped, so one gap in the layout does not leave the
            // remaining labels without text.
            auto* label = root->getChildByName<engine::Label>(key);
            if (!label) {
                std::cerr << "difficulty screen: no label \"" << key << "\" to localize\n";
                continue;
            }
            const std::string text = loc->GetString(key);
            // The string_view makes this a comparison of characters; two const char* would be
            // compared by address.
            if (std::string_view(key) == LocGUIID::TXT_GAME_STATUS) {
                label->setVisible(m_resumable);
                label->setString(m_resumable ? statusLine(savedMode, text) : std::string());
            } else {
                label->setString(text);
            }
        }
    }
    // A short, soft entrance: each button fades in just after the one before it.
    float delay = 0;
    // The delay grows only for buttons that exist, so a null entry leaves no pause. The first
    // three start at 0, 0.03 and 0.06 seconds, and the third is fully visible at about 0.31.
    for (engine::Button* b : buttons) {
        if (!b) {
            continue;
        }
        // Cleared before the action starts, or the button would stand fully visible through its
        // delay and then vanish to fade in.
        b->setOpacity(0);
        b->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay),
            engine::EaseSineOut::create(engine::FadeIn::create(FADE_TIME))));
        delay += STAGGER;
    }
    // Sent as soon as the fades are started, without waiting for them to end, and also when there
    // was no root to fill.
    if (dispatcher) {
        dispatcher->dispatchCustomEvent(core::Events::EVENT_CHAPTERSCENE_ANIMATION_COMPLETE);
    }
}

}  // namespace gui
