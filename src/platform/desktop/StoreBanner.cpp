// The saving banner: store notices in the player's language, shown over every screen.
#include "platform/desktop/StoreBanner.h"

#include <vector>

#include "core/Config.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Services.h"

namespace platform::desktop {

namespace {
// The banner's scheduled steps (bound to no screen).
constexpr const char* kNoticeKey = "storeNoticeBanner.notices";
constexpr const char* kExpireKey = "storeNoticeBanner.expire";
constexpr const char* kRetryKey = "storeNoticeBanner.retry";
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

struct StoreBanner::Link {
    StoreBanner* banner = nullptr;         // null once the banner is gone
    engine::Director* director = nullptr;  // null once the director is gone
    engine::ListenerId sceneListener = engine::INVALID_LISTENER;
};

// Kept among the director's services, so it goes with the director and tells the banners.
struct StoreBanner::DirectorWatch {
    std::vector<std::weak_ptr<Link>> links;
    DirectorWatch() = default;
    DirectorWatch(const DirectorWatch&) = delete;
    DirectorWatch& operator=(const DirectorWatch&) = delete;
    ~DirectorWatch() {
        for (const auto& weak : links) {
            if (auto link = weak.lock()) {
                link->director = nullptr;
            }
        }
    }
};

StoreBanner::StoreBanner(engine::Director& director, engine::SettingsStore& store,
                         Localize localize)
    : store_(store), localize_(std::move(localize)), link_(std::make_shared<Link>()) {
    link_->banner = this;
    link_->director = &director;
    director.getServices().get<DirectorWatch>().links.push_back(link_);

    std::weak_ptr<Link> weak = link_;
    // The store may tell from inside a write: the notices are taken at the next frame.
    store_.setNoticeListener([weak] {
        auto link = weak.lock();
        if (link && link->banner && link->director) {
            link->banner->schedule(&StoreBanner::takeNotices, 0, false, kNoticeKey);
        }
    });
    link_->sceneListener = director.getEventDispatcher()->addCustomEventListener(
        engine::Director::EVENT_SCENE_CHANGED, [weak](engine::EventCustom*) {
            auto link = weak.lock();
            if (link && link->banner && link->director) {
                link->banner->sceneChanged();
            }
        });
    // What the store found at open is told with the first frame.
    schedule(&StoreBanner::takeNotices, 0, false, kNoticeKey);
}

StoreBanner::~StoreBanner() {
    link_->banner = nullptr;
    store_.setNoticeListener({});
    if (engine::Director* director = link_->director) {
        for (const char* key : {kNoticeKey, kExpireKey, kRetryKey}) {
            director->getScheduler()->unschedule(key, nullptr);
        }
        director->getEventDispatcher()->removeEventListener(link_->sceneListener);
    }
}

// One step later (0: at the next frame), or every `delay` seconds when `repeat`.
void StoreBanner::schedule(void (StoreBanner::*step)(), float delay, bool repeat, const char* key) {
    std::weak_ptr<Link> weak = link_;
    link_->director->getScheduler()->schedule(
        [weak, step](float) {
            auto link = weak.lock();
            if (link && link->banner) {
                (link->banner->*step)();
            }
        },
        nullptr, repeat ? delay : 0, repeat ? engine::Scheduler::REPEAT_FOREVER : 0,
        repeat ? 0 : delay, key);
}

void StoreBanner::takeNotices() {
    bool news = false;
    while (auto notice = store_.takeNotice()) {
        using K = engine::StoreNotice::Kind;
        std::string text = localize_ ? localize_(storeNoticeKey(notice->kind)) : std::string();
        if (text.empty()) {
            text = storeNoticeEnglish(notice->kind);
        }
        if (notice->kind == K::SetAside || notice->kind == K::JournalSetAside) {
            text += "\n" + notice->file;
        }
        text_ = std::move(text);
        schedule(&StoreBanner::expire,
                 notice->kind == K::SavingAgain ? STORE_BANNER_RECOVERED_SECONDS
                                                : STORE_BANNER_PROBLEM_SECONDS,
                 false, kExpireKey);
        if (notice->kind == K::SavingAgain) {
            link_->director->getScheduler()->unschedule(kRetryKey, nullptr);
        } else if (notice->kind != K::SetAside && notice->kind != K::JournalSetAside) {
            // Saving stopped: try again now and then until it works, even without new moves.
            schedule(&StoreBanner::retry, STORE_RETRY_SECONDS, true, kRetryKey);
        }
        news = true;
    }
    if (news) {
        banner_ = nullptr;  // a new text: build the banner again
        showOnScene();
    }
}

void StoreBanner::retry() {
    store_.retryUnsaved();  // its "saving again" notice, if any, ends the retries
}

void StoreBanner::expire() {
    text_.reset();
    showOnScene();
}

void StoreBanner::sceneChanged() {
    engine::Scene* scene = link_->director->getContentScene();
    // A screen closed (a board left, a game ended): a safe moment to checkpoint.
    if (lastScene_ && scene != lastScene_) {
        store_.checkpoint();
    }
    lastScene_ = scene;
    banner_ = nullptr;
    showOnScene();
}

void StoreBanner::showOnScene() {
    engine::Scene* scene = link_->director->getContentScene();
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
    engine::Size design = link_->director->getWinSize();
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
