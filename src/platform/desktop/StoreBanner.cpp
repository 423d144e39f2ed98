// The saving banner: store notices in the player's language, shown over every screen.
#include "platform/desktop/StoreBanner.h"

#include "core/Config.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace platform::desktop {

namespace {
constexpr const char* kSchedule = "storeNoticeBanner";
constexpr float kPoll = 0.25f;
constexpr int kZ = 100001;  // above toasts and every dialog
constexpr float kWidth = 440;
constexpr float kPadding = 12;
constexpr float kFontSize = 17;
constexpr float kTopMargin = 8;
}  // namespace

const char* storeNoticeKey(engine::StoreNotice::Kind kind) {
    using K = engine::StoreNotice::Kind;
    switch (kind) {
        case K::SetAside:
            return "msgStoreDamaged";
        case K::JournalSetAside:
            return "msgStoreJournalDamaged";
        case K::DiskFull:
            return "msgStoreDiskFull";
        case K::ReadOnly:
            return "msgStoreReadOnly";
        case K::SecondCopy:
            return "msgStoreSecondCopy";
        case K::WriteError:
            return "msgStoreWriteError";
        case K::SavingAgain:
            return "msgStoreSavingAgain";
    }
    return "msgStoreWriteError";
}

std::string storeNoticeEnglish(engine::StoreNotice::Kind kind) {
    using K = engine::StoreNotice::Kind;
    switch (kind) {
        case K::SetAside:
            return "Your saved data could not be read, so the game starts afresh. The damaged "
                   "file was kept beside the new one.";
        case K::JournalSetAside:
            return "Your latest changes could not be read, so the game goes on from the last "
                   "safe point. The damaged journal was kept beside the saved data.";
        case K::DiskFull:
            return "Your progress can't be saved: the disk is full. Your changes are kept while "
                   "the game runs and saved as soon as there is space.";
        case K::ReadOnly:
            return "Your progress can't be saved: the game's data folder can't be written. "
                   "Changes made now will be lost when the game ends.";
        case K::SecondCopy:
            return "Another copy of the game is running; changes here won't be kept.";
        case K::WriteError:
            return "Your progress can't be saved right now: the disk reported an error. The game "
                   "keeps trying.";
        case K::SavingAgain:
            return "Saving works again: all your progress is saved.";
    }
    return {};
}

StoreBanner::StoreBanner(engine::Director& director, engine::SettingsStore& store,
                         Localize localize)
    : director_(director),
      store_(store),
      localize_(std::move(localize)),
      alive_(std::make_shared<bool>(true)) {
    director_.getScheduler()->schedule(
        [this, alive = alive_](float dt) {
            if (*alive) {
                update(dt);
            }
        },
        nullptr, kPoll, engine::Scheduler::REPEAT_FOREVER, 0, kSchedule);
}

// The director may already be gone (the app's run ends with it), so it is not touched here.
StoreBanner::~StoreBanner() {
    *alive_ = false;
}

void StoreBanner::update(float dt) {
    while (auto notice = store_.takeNotice()) {
        std::string text = localize_ ? localize_(storeNoticeKey(notice->kind)) : std::string();
        if (text.empty()) {
            text = storeNoticeEnglish(notice->kind);
        }
        if (notice->kind == engine::StoreNotice::Kind::SetAside ||
            notice->kind == engine::StoreNotice::Kind::JournalSetAside) {
            text += "\n" + notice->file;
        }
        text_ = std::move(text);
        remaining_ = notice->kind == engine::StoreNotice::Kind::SavingAgain
                         ? STORE_BANNER_RECOVERED_SECONDS
                         : STORE_BANNER_PROBLEM_SECONDS;
        banner_ = nullptr;  // a new text: build the banner again
    }

    engine::Scene* scene = director_.getContentScene();
    if (scene != lastScene_) {
        // A screen closed (a board left, a game ended): a safe moment to checkpoint.
        if (lastScene_) {
            store_.checkpoint();
        }
        lastScene_ = scene;
        banner_ = nullptr;
    }
    sinceRetry_ += dt;
    if (sinceRetry_ >= STORE_RETRY_SECONDS) {
        sinceRetry_ = 0;
        store_.retryUnsaved();
    }

    if (text_) {
        remaining_ -= dt;
        if (remaining_ <= 0) {
            text_.reset();
        }
    }
    if (!scene) {
        return;
    }
    engine::Node* shown = scene->getChildByName(STORE_BANNER_NODE_NAME);
    if (!text_) {
        if (shown) {
            scene->removeChildByName(STORE_BANNER_NODE_NAME);
        }
        banner_ = nullptr;
        return;
    }
    if (!shown || shown != banner_) {
        attach(*scene);
    }
}

void StoreBanner::attach(engine::Scene& scene) {
    scene.removeChildByName(STORE_BANNER_NODE_NAME);
    engine::Size design = director_.getWinSize();
    auto label = engine::Label::createWithTTF(
        *text_, core::Config::FONT_FILE, kFontSize, engine::Size(kWidth - 2 * kPadding, 0),
        engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->setTextColor(engine::Color4B::WHITE);
    float height = label->getContentSizeNow().height + 2 * kPadding;
    // A colour layer has no touch listener: taps reach the screen under it, play goes on.
    auto box = engine::LayerColor::create(engine::Color4B(120, 30, 30, 235), kWidth, height);
    box->setName(STORE_BANNER_NODE_NAME);
    box->setPosition((design.width - kWidth) / 2, design.height - kTopMargin - height);
    label->setPosition(kWidth / 2, height / 2);
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    box->addChild(std::move(label));
    banner_ = scene.addChild(std::move(box), kZ);
}

}  // namespace platform::desktop
