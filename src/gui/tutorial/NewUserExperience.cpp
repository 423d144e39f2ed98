// NewUserExperience: entering, caption paging, the steps, scene play from node names, the
// closing banner and the ways out.
#include "gui/tutorial/NewUserExperience.h"

#include <iostream>

#include "core/Config.h"
#include "core/Events.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/Texture.h"
#include "gui/LocGUIID.h"
#include "gui/common/BackKey.h"
#include "gui/common/LayoutScreen.h"
#include "gui/common/Navigator.h"
#include "platform/localization/LocManager.h"
#include "platform/sound/SoundUtils.h"

namespace gui {

namespace {
// Runs a tutorial in which a tap brings the next caption page and the next scene, and a last tap
// sends a banner across before leaving. What moves is read from node names: a scene holds
// animation groups, and the name of a group's first child lists the effects to apply to its
// sprites. playScene, playGroup, playAction and playSprite go down that tree, and groupDone moves
// to the next group or starts over. A callback at the end of a sprite's sequence drives the next
// one, while clearAnimationState makes callbacks of an abandoned scene harmless. All ways out meet
// in finish.
bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// "anim_opacity_scale" → {"opacity", "scale"}: the first "anim" and the character after it
// go, the rest is split at "_".
std::vector<std::string> actionKinds(std::string_view name) {
    std::string rest(name);
    if (std::size_t at = rest.find("anim"); at != std::string::npos) {
        // Five is "anim" plus one separator. The count is capped at what is left, so a name that
        // is just "anim" gives no kinds.
        rest.erase(at, std::min<std::size_t>(5, rest.size() - at));
    }
    std::vector<std::string> kinds;
    std::size_t from = 0;
    // A trailing "_" puts from exactly at the end, where substr is still legal and returns an
    // empty piece that is then dropped. For "opacity_scale" the separator is at 7, so the pieces
    // start at 0 and 8.
    while (from <= rest.size()) {
        std::size_t sep = rest.find('_', from);
        std::string kind = rest.substr(from, sep == std::string::npos ? sep : sep - from);
        if (!kind.empty()) {
            kinds.push_back(kind);
        }
        if (sep == std::string::npos) {
            break;
        }
        from = sep + 1;
    }
    return kinds;
}

// A null node or one that is not a label is left alone, so callers may pass a failed lookup
// straight in.
void setTextOf(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) {
        label->setString(text);
    }
}

}  // namespace

// Besides describing the screen to the loader, this supplies the sheets for initCocosPListFile and
// the back target for finish, so changing it here changes those too.
const ScreenDescription<NewUserExperience>& NewUserExperience::description() {
    static const ScreenDescription<NewUserExperience> d{
        .id = ScreenId::Tutorial,
        .reader = READER_NAME,
        .layout = LAYOUT_FILE,
        // The scenes show frames of the board sheet.
        .sheets = {core::Config::TILE_PLIST_FILE},
        .sheetsBeforeLayout = true,
        .standInTitle = "How to play",
        .standInNote = "The tutorial could not be loaded. Reinstalling the game should mend it.",
        .back = ScreenId::Difficulty};
    return d;
}

std::unique_ptr<engine::Scene> NewUserExperience::createScene(bool tutorialBtnPressed) {
    // Remembered until finish, where it decides between returning to the back screen and going on
    // to the board.
    isTutorialBtnPressed = tutorialBtnPressed;
    return loadDescribedScene(description());
}

// Without its layout (the loader has said why) the player still has a way back.
std::unique_ptr<engine::Node> NewUserExperience::createFallback() {
    return makeStandIn(description());
}

std::unique_ptr<NewUserExperience> NewUserExperience::create() {
    return createOnGameState<NewUserExperience>("tutorial");
}

NewUserExperience::NewUserExperience(engine::SettingsStore& store, const engine::FileSource& files)
    : m_state(store, files) {
    setName("NewUserExperience");
}

NewUserExperience::~NewUserExperience() = default;

// Null for an index out of range, for a missing node, and for any index before onEnter has filled
// m_sceneNames. Callers take null as "nothing to show".
engine::Node* NewUserExperience::scene(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_sceneNames.size()) {
        return nullptr;
    }
    return getChildByName(m_sceneNames[static_cast<std::size_t>(index)]);
}

engine::Node* NewUserExperience::captionPanel() const {
    return getChildByName(GUIIDs::NODE_POP_UP);
}

// Null when either the slider or the banner inside it is missing; handleCongratsPopup then ends
// the tutorial without the banner.
engine::Node* NewUserExperience::banner() const {
    engine::Node* slider = getChildByName(GUIIDs::NODE_START_SLIDER);
    return slider ? slider->getChildByName(GUIIDs::SPR_START_SLIDER) : nullptr;
}

// ---------------------------------------------------------------------------------------
// Entering and leaving

void NewUserExperience::onEnter() {
    engine::Node::onEnter();
    initCocosPListFile();
    addBackButtonListener();
    // Must come before the loop below, since scene() looks the nodes up through these names.
    m_sceneNames = {GUIIDs::NODE_SCENE_1, GUIIDs::NODE_SCENE_2, GUIIDs::NODE_SCENE_3,
                    GUIIDs::NODE_SCENE_4, GUIIDs::NODE_SCENE_5};
    for (int i = 0; i < SCENE_COUNT; ++i) {
        if (engine::Node* s = scene(i)) {
            s->setVisible(false);
        }
    }
    showLocalizedTexts(this);
    localizeCaptions();
    // Splits whatever text the notes label holds now, so it has to run after showLocalizedTexts
    // and before updateLocalNotes, which overwrites that text with a single page.
    initLocalNotes();
    addTouchListener();
    if (engine::Director* d = engine::Director::getInstance()) {
        initAnalytics(*d->getEventDispatcher(), this);
    } else {
        initAnalytics(this);
    }
    if (engine::Node* panel = captionPanel()) {
        // Taken before any slide has moved the panel; moveCaption starts from this position and
        // returns to it.
        m_captionHome = panel->getPosition();
    }
    updateLocalNotes(0);
}

void NewUserExperience::onExit() {
    gui::removeBackKeyListener(m_backListener);
    if (engine::Director* d = engine::Director::getInstance(); d && m_touchListener) {
        d->getInputDispatcher()->removeEventListener(m_touchListener.get());
    }
    m_touchListener.reset();
    // Runs while the sprites still exist, so their actions can be stopped through the handles
    // before the children are removed.
    clearAnimationState();
    removeAllChildrenWithCleanup(true);
    engine::Node::onExit();
}

void NewUserExperience::initCocosPListFile() {
    gui::loadScreenSheets(description().sheets);
}

void NewUserExperience::addBackButtonListener() {
    if (!m_backListener) {
        m_backListener = gui::addBackKeyListener(*this, [this] { handleBackButton(); });
    }
}

void NewUserExperience::addTouchListener() {
    engine::Director* d = engine::Director::getInstance();
    // The second test keeps a repeated call from registering another listener, which would advance
    // two steps per tap.
    if (!d || m_touchListener) {
        return;
    }
    m_touchListener = engine::EventListenerTouchOneByOne::create();
    m_touchListener->setSwallowTouches(true);
    // Returning true claims the touch, so that its end is reported to onTouchEnded, where the step
    // is taken.
    m_touchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    m_touchListener->onTouchEnded = [this](engine::Touch*, engine::Event*) { CBTouchEnded(); };
    d->getInputDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener, this);
}

void NewUserExperience::initTxtParentNodeIds() {
    m_txtParentNodeIds = {LocGUIID::USER_EXP_POP_UP_NODE};
}

void NewUserExperience::initTxtNodeIds() {
    m_txtNodeIds = {{LocGUIID::USER_EXP_LBL_NOTES_NODE}};
}

// The title, the skip caption and the banner's text; a language file without them keeps the
// layout's English.
void NewUserExperience::localizeCaptions() {
    auto* loc = platform::LocManager::GetInstance();
    auto apply = [loc](engine::Node* label, const char* key) {
        if (!label || !loc) {
            return;
        }
        std::string text = loc->GetString(key);
        if (!text.empty()) {
            setTextOf(label, text);
        }
    };
    apply(getChildByName(GUIIDs::LBL_TUTORIAL_TITLE), LocGUIID::TXT_TUTORIAL_TITLE);
    if (engine::Node* skip = getChildByName(GUIIDs::BTN_TUTORIAL_SKIP)) {
        apply(skip->getChildByName(GUIIDs::LBL_TUTORIAL_SKIP), LocGUIID::TXT_TUTORIAL_SKIP);
    }
    if (engine::Node* b = banner()) {
        apply(b->getChildByName(GUIIDs::LBL_TUTORIAL_START), LocGUIID::TXT_TUTORIAL_START);
    }
}

// Every page is closed by "_", and text after the last one is not a page: "Hi_Bye_" gives "Hi" and
// "Bye", "Hi_Bye" gives just "Hi", and text without "_" gives none. Two separators in a row
// produce an empty page, so the numbers of later pages do not shift.
std::vector<std::string> NewUserExperience::splitPages(std::string_view text) {
    std::vector<std::string> pages;
    std::size_t from = 0;
    for (std::size_t sep = text.find('_'); sep != std::string_view::npos;
         sep = text.find('_', from)) {
        pages.emplace_back(text.substr(from, sep - from));
        from = sep + 1;
    }
    return pages;
}

void NewUserExperience::initLocalNotes() {
    engine::Node* panel = captionPanel();
    auto* label =
        panel ? dynamic_cast<engine::Label*>(panel->getChildByName(GUIIDs::TXT_TUTORIAL_NOTES))
              : nullptr;
    m_pages = label ? splitPages(label->getString()) : std::vector<std::string>{};
    if (m_pages.empty()) {
        std::cerr << "tutorial: the caption text has no pages; the captions stay empty\n";
    }
}

// A page the caption text lacks shows as empty rather than repeating the last one.
void NewUserExperience::updateLocalNotes(int page) {
    engine::Node* panel = captionPanel();
    engine::Node* label = panel ? panel->getChildByName(GUIIDs::TXT_TUTORIAL_NOTES) : nullptr;
    // The sign is tested before the cast, because a negative page would turn into a huge unsigned
    // number. With 4 pages, 0 to 3 are known and page 4 shows as empty.
    const bool known = page >= 0 && static_cast<std::size_t>(page) < m_pages.size();
    setTextOf(label, known ? m_pages[static_cast<std::size_t>(page)] : std::string());
}

// ---------------------------------------------------------------------------------------
// Steps

void NewUserExperience::onClick(engine::Node* sender) {
    SoundUtils::getInstance()->playEfxBtnClick();
    if (sender && sender->getName() == GUIIDs::BTN_TUTORIAL_SKIP) {
        onSkipBtn();
    }
}

// Takes one step per tap, but none while the caption is sliding or the screen is being left. Once
// the page index has reached SCENE_COUNT, the tap starts the closing instead.
void NewUserExperience::CBTouchEnded() {
    if (m_busy || m_leaving) {
        return;
    }
    if (m_pageIndex >= SCENE_COUNT) {
        handleCongratsPopup();
        return;
    }
    ++m_sceneIndex;
    ++m_pageIndex;
    // Has to precede playScene, which appends to m_groups: without it the groups of the previous
    // scene would be played along with the new ones.
    clearAnimationState();
    moveCaption();
    showScene(m_sceneIndex);
    playScene();
}

// Slides the caption out to the left, changes its text while it is away and slides it back. Taps
// are blocked by m_busy until the last callback. Without a panel there is no slide to wait for, so
// m_busy stays false and the next tap counts.
void NewUserExperience::moveCaption() {
    engine::Node* panel = captionPanel();
    const int page = m_pageIndex;
    if (!panel) {
        updateLocalNotes(page);
        return;
    }
    m_busy = true;
    // The scaled width, so a panel 400 wide at scale 0.5 moves to x -200. At that x its box lies
    // left of the parent's origin for any anchor from 0 to 1.
    const float width = panel->getContentSize().width * panel->getScaleX();
    const float t = core::Config::NOTE_ANIMATE_TIME;
    panel->stopAllActions();
    panel->setPosition(m_captionHome);
    panel->runAction(
        engine::Sequence::create(engine::MoveTo::create(t, {-width, m_captionHome.y}),
                                 engine::CallFunc::create([this, page] { updateLocalNotes(page); }),
                                 engine::MoveTo::create(t, m_captionHome),
                                 engine::CallFunc::create([this] { m_busy = false; })));
}

// An index that matches no scene hides them all.
void NewUserExperience::showScene(int index) {
    for (int i = 0; i < SCENE_COUNT; ++i) {
        if (engine::Node* s = scene(i)) {
            s->setVisible(i == index);
        }
    }
}

// The closing: the caption leaves for good and the start banner crosses the screen. Taps are
// ignored from here on, so the banner runs once and the tutorial is left once.
void NewUserExperience::handleCongratsPopup() {
    ++m_pageIndex;
    // Stays set for good: the caption slide, whose last callback clears it, is over, because
    // CBTouchEnded gets here only with m_busy false.
    m_busy = true;
    if (engine::Node* panel = captionPanel()) {
        const float width = panel->getContentSize().width * panel->getScaleX();
        panel->stopAllActions();
        panel->runAction(
            engine::MoveTo::create(core::Config::NOTE_ANIMATE_TIME, {-width, m_captionHome.y}));
    }
    engine::Node* b = banner();
    // Taps are already blocked at this point, so without a banner the tutorial must end here or it
    // would wait for a callback that never comes.
    if (!b) {
        handleTutorialComplete();
        return;
    }
    const float width = b->getContentSize().width * b->getScaleX();
    const float y = b->getPosition().y;
    // The banner moves to x 0, rests, then goes off to the left by its scaled width. Skip and the
    // back key still work meanwhile; if one of them leaves first, the callback at the end finds
    // m_leaving set and changes nothing.
    b->runAction(engine::Sequence::create(
        engine::MoveTo::create(BANNER_TIME, {0, y}), engine::DelayTime::create(BANNER_STAY),
        engine::MoveTo::create(BANNER_TIME, {-width, y}),
        engine::CallFunc::create([this] { handleTutorialComplete(); })));
}

void NewUserExperience::handleTutorialComplete() {
    finish(false);
}

void NewUserExperience::onSkipBtn() {
    finish(false);
}

void NewUserExperience::handleBackButton() {
    finish(true);
}

// Every way out stores that the tutorial was seen and changes the scene once.
void NewUserExperience::finish(bool backKey) {
    if (m_leaving) {
        return;
    }
    // Set before the event goes out and before navigation starts, so a call to finish from either
    // of them returns at once.
    m_leaving = true;
    if (backKey) {
        if (engine::Director* d = engine::Director::getInstance()) {
            d->getEventDispatcher()->dispatchCustomEvent(core::Events::EVENT_ANDROID_BACK_MAINMENU);
        }
    }
    m_state.recordTutorialPlayed();
    if (engine::Node* panel = captionPanel()) {
        panel->setVisible(false);
    }
    if (engine::Node* slider = getChildByName(GUIIDs::NODE_START_SLIDER)) {
        slider->setVisible(false);
    }
    // The back key leads to the back screen in every case. Skipping and finishing do so only if
    // the tutorial was opened by its button; otherwise they go on to the board, sliding in from
    // the other side.
    if (backKey || isTutorialBtnPressed) {
        navigator().go(description().back, Slide::FromLeft, core::Config::TRANSITION_TIME);
        return;
    }
    navigator().go(ScreenId::Board, Slide::FromRight, core::Config::TRANSITION_TIME);
}

// ---------------------------------------------------------------------------------------
// Scene play

void NewUserExperience::clearAnimationState() {
    // Callbacks compare the number they captured with this one. One made under 3 finds 4 here and
    // returns, so it cannot advance the indices of the new scene.
    ++m_generation;
    // Must run before m_sprites is cleared below, since the handles are what leads to the running
    // actions. An empty handle means the node is gone and is skipped.
    for (const engine::NodeHandle& h : m_sprites) {
        if (engine::Node* n = h.get()) {
            n->stopAllActions();
        }
    }
    m_groups.clear();
    m_groupIndex = 0;
    m_actionNode.reset();
    m_actions.clear();
    m_actionIndex = 0;
    m_sprites.clear();
    m_spriteIndex = 0;
    m_playing = false;
    m_animatedThisRound = false;
}

// Collects the animation groups in child order, which is also their playing order, and starts the
// first. On the way it hides the sprites that are to appear only when their group's turn comes. A
// scene without groups stays still.
void NewUserExperience::playScene() {
    engine::Node* s = scene(m_sceneIndex);
    if (!s) {
        return;
    }
    const std::string& sceneName = s->getName();
    auto hideIn = [](engine::Node* group, std::string_view action, const char* sprite) {
        engine::Node* a = group->getChildByName(action);
        if (engine::Node* n = a ? a->getChildByName(sprite) : nullptr) {
            n->setVisible(false);
        }
    };
    for (engine::Node* child : s->getChildren()) {
        if (!contains(child->getName(), GUIIDs::NODE_ANIMATION)) {
            continue;
        }
        m_groups.emplace_back(child);
        const std::string& g = child->getName();
        // These cases pair with the show calls in playGroup: a sprite hidden here without a match
        // there would never appear. Hiding happens once per scene, so from the second round on the
        // sprites stay visible.
        if (sceneName == GUIIDs::NODE_SCENE_3) {
            if (g == GUIIDs::NODE_ANIMATION_2) {
                hideIn(child, GUIIDs::NODE_ACTION_OPACITY, GUIIDs::SPR_BKG_NOTES);
            } else if (g == GUIIDs::NODE_ANIMATION_4) {
                hideIn(child, GUIIDs::NODE_ACTION_OPACITY_SCALE, GUIIDs::SPR_NOTES);
            }
        } else if (sceneName == GUIIDs::NODE_SCENE_2 && g == GUIIDs::NODE_ANIMATION_2) {
            hideIn(child, GUIIDs::NODE_ACTION_OPACITY_SCALE, GUIIDs::SPR_SPRITE4);
        }
    }
    if (m_groups.empty()) {
        return;
    }
    m_playing = true;
    m_groupIndex = 0;
    playGroup();
}

// Needs m_groupIndex to be within m_groups; playScene refuses an empty list and groupDone wraps
// the index. A group that has vanished or has no children counts as done at once.
void NewUserExperience::playGroup() {
    engine::Node* group = m_groups[static_cast<std::size_t>(m_groupIndex)].get();
    std::vector<engine::Node*> children =
        group ? group->getChildren() : std::vector<engine::Node*>{};
    if (children.empty()) {
        groupDone();
        return;
    }
    // The first child is the group's action node: its name gives the effects and its children are
    // the sprites. Further children of the group are not played.
    engine::Node* action = children.front();
    m_actionNode = action;
    const std::string& g = group->getName();
    const std::string& a = action->getName();
    engine::Node* coffee = getChildByName(GUIIDs::SPR_BKG_COFFEE);
    auto show = [action](const char* name) {
        if (engine::Node* n = action->getChildByName(name)) {
            n->setVisible(true);
        }
    };
    // Reveals what playScene hid. The coffee background goes away for the first case, comes back
    // for a group that matches none of the three, and is left as it is by the other two.
    if (g == GUIIDs::NODE_ANIMATION_2 && a == GUIIDs::NODE_ACTION_OPACITY) {
        if (coffee) {
            coffee->setVisible(false);
        }
        show(GUIIDs::SPR_BKG_NOTES);
    } else if (g == GUIIDs::NODE_ANIMATION_4 && a == GUIIDs::NODE_ACTION_OPACITY_SCALE) {
        show(GUIIDs::SPR_NOTES);
    } else if (g == GUIIDs::NODE_ANIMATION_2 && a == GUIIDs::NODE_ACTION_OPACITY_SCALE) {
        show(GUIIDs::SPR_SPRITE4);
    } else if (coffee) {
        coffee->setVisible(true);
    }
    m_actions = actionKinds(a);
    m_actionIndex = 0;
    playAction();
}

// Plays one effect over all sprites before the next effect begins. With "opacity" and "scale" on
// two sprites the order is fade 1, fade 2, scale 1, scale 2. If the action node has vanished the
// sprite list is empty and the remaining effects pass without a wait.
void NewUserExperience::playAction() {
    if (m_actionIndex >= m_actions.size()) {
        groupDone();
        return;
    }
    m_sprites.clear();
    if (engine::Node* action = m_actionNode.get()) {
        for (engine::Node* sprite : action->getChildren()) {
            m_sprites.emplace_back(sprite);
        }
    }
    m_spriteIndex = 0;
    playSprite();
}

// Starts the sequence of one sprite and returns; the callback at its end raises the index and
// calls this again. When the sprites run out, the next effect begins.
void NewUserExperience::playSprite() {
    engine::Node* s = scene(m_sceneIndex);
    const bool firstScene = s && s->getName() == GUIIDs::NODE_SCENE_1;
    const std::string groupName = m_groups[static_cast<std::size_t>(m_groupIndex)]
                                      ? m_groups[static_cast<std::size_t>(m_groupIndex)]->getName()
                                      : "";
    // Sprites that are done at once (targets, vanished nodes) are stepped over here in a
    // loop, so a group of them cannot recurse deeply.
    while (m_spriteIndex < m_sprites.size()) {
        engine::Node* sprite = m_sprites[m_spriteIndex].get();
        if (!sprite || contains(sprite->getName(), "target")) {
            ++m_spriteIndex;
            continue;
        }
        const std::string& kind = m_actions[m_actionIndex];
        std::vector<std::unique_ptr<engine::FiniteTimeAction>> steps;
        if (kind == "scale") {
            const float f = firstScene ? FIRST_SCENE_SCALE : SCENE_SCALE;
            // The second step returns to the scale read here, so the sprite ends at the size it
            // had and does not grow from round to round.
            const float sx = sprite->getScaleX();
            const float sy = sprite->getScaleY();
            steps.push_back(engine::ScaleTo::create(SCALE_TIME, sx * f, sy * f));
            steps.push_back(engine::ScaleTo::create(SCALE_TIME, sx, sy));
        } else if (kind == "opacity") {
            if (groupName == GUIIDs::NODE_ANIMATION_3) {
                sprite->setOpacity(255);
            }
            steps.push_back(engine::FadeIn::create(FADE_IN_TIME));
        } else if (!firstScene) {
            steps.push_back(engine::FadeOut::create(FADE_OUT_TIME));
        }
        // Added in every case, so the sequence is never empty, even when no effect matched.
        steps.push_back(engine::DelayTime::create(SPRITE_GAP));
        // The hint glow ends the chain of its action: the scene rests on it.
        if (sprite->getName() != GUIIDs::SPR_HINT) {
            const unsigned generation = m_generation;
            steps.push_back(engine::CallFunc::create([this, generation] {
                if (generation != m_generation) {
                    return;
                }
                ++m_spriteIndex;
                playSprite();
            }));
        }
        // Tells groupDone that time passes in this round, so repeating it is allowed.
        m_animatedThisRound = true;
        sprite->runAction(engine::Sequence::create(std::move(steps)));
        return;
    }
    ++m_actionIndex;
    playAction();
}

void NewUserExperience::groupDone() {
    engine::Node* s = scene(m_sceneIndex);
    // The last scene stops after its first finished group instead of looping.
    if (s && s->getName() == GUIIDs::NODE_SCENE_5) {
        m_playing = false;
        return;
    }
    ++m_groupIndex;
    // With three groups the order is 0, 1, 2, 0 and so on, until a tap calls clearAnimationState.
    if (static_cast<std::size_t>(m_groupIndex) >= m_groups.size()) {
        m_groupIndex = 0;
        // A round in which nothing moved would only repeat itself at once, forever.
        if (!m_animatedThisRound) {
            m_playing = false;
            return;
        }
        // Reset for the round about to start. If all sprites vanish meanwhile, one more round
        // passes without movement and the check above ends the play.
        m_animatedThisRound = false;
    }
    playGroup();
}

}  // namespace gui
