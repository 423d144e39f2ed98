// The director: view set-up (window or headless surface), scene switching, frames, input
// entry points, deferred releases and frame capture.
#include "engine/Director.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/Action.h"
#include "engine/Application.h"
#include "engine/Font.h"
#include "engine/InputDispatcher.h"
#include "engine/KeyFocus.h"
#include "engine/Layout.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Texture.h"
#include "engine/base/EventDispatcher.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {
Director* instance = nullptr;
}

Director* Director::getInstance() {
    return instance;
}

void Director::makeCurrent() {
    instance = this;
    Services::setCurrent(&services_);
}

namespace {
// The debug switch: every frame of every director checked, a difference fatal.
bool abortOnMismatch() {
    static const bool on = [] {
        const char* v = std::getenv("ENGINE_CHECK_REPLAYS");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    return on;
}
}  // namespace

Director::Director(const DirectorOptions& options) : options_(options) {
    checkReplays_ = abortOnMismatch();
    // A second director (a second game in one process, as in tests) becomes current; the
    // first answers again once made current.
    makeCurrent();
    if (options_.headless) {
        clock_ = std::make_unique<VirtualClock>();
    } else {
        clock_ = std::make_unique<SystemClock>();
    }
    defaultFiles_ = std::make_unique<FileUtils>();
    std::filesystem::path root = resourceRoot();
    if (!root.empty()) {
        defaultFiles_->addGameSearchPaths(root);
    }
    files_ = defaultFiles_.get();

    scheduler_ = std::make_unique<Scheduler>(clock_.get());
    actions_ = std::make_unique<ActionManager>(clock_.get());
    events_ = std::make_unique<EventDispatcher>();
    input_ = std::make_unique<InputDispatcher>();
    focus_ = std::make_unique<KeyFocus>(*this);

    const int w = static_cast<int>(options_.designSize.width);
    const int h = static_cast<int>(options_.designSize.height);
    if (options_.headless) {
        // Nobody hears a game without a window: keep its sound off the machine's devices
        // (whose drivers complain on stderr when there are none), unless SDL_AUDIODRIVER
        // asks for one; a default-priority hint yields to it.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_DEFAULT);
        if (SDL_Init(0) != 0) {
            std::fprintf(stderr, "engine: SDL init failed: %s\n", SDL_GetError());
        }
        const int scale = std::clamp(options_.headlessPixelScale, 1, 4);
        // The pixel format of a desktop window's surface (X at depth 24): pictures are drawn
        // as they are in the window, and headless figures tell what the window costs.
        surface_ =
            SDL_CreateRGBSurfaceWithFormat(0, w * scale, h * scale, 32, SDL_PIXELFORMAT_RGB888);
        sdlRenderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    } else {
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        // Frames are cheap (a few ms in software) and drawn only when something changes, so
        // SDL's own software renderer is the default: a GL context costs far more to start
        // and to keep, above all a software GL (Mesa's llvmpipe maps some 55 MB of LLVM).
        // SDL_RENDER_DRIVER=opengl (or another) still picks a GPU renderer; default-priority
        // hints yield to it. The software renderer presents through the window surface,
        // which SDL would otherwise back with a GL texture when it deems GL fast (and load
        // GL just to find out). SDL stops batching for a driver named by the hint unless
        // told.
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "1", SDL_HINT_DEFAULT);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            std::fprintf(stderr, "engine: SDL video init failed: %s\n", SDL_GetError());
        } else {
            // SDL captures the mouse while a button is held so the release reaches us outside
            // the window; under X11 that costs three round trips to the server on each
            // release (an ungrab of the pointer, one of the keyboard, a sync) before the
            // click can be answered, and two on each press. The X server already holds the
            // pointer for the pressed window until the release (its implicit grab), so there
            // the capture adds nothing.
            const char* video = SDL_GetCurrentVideoDriver();
            if (video && std::strcmp(video, "x11") == 0) {
                SDL_SetHintWithPriority(SDL_HINT_MOUSE_AUTO_CAPTURE, "0", SDL_HINT_DEFAULT);
            }
            window_ = SDL_CreateWindow(
                options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                options_.windowWidth, options_.windowHeight,
                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
            if (!window_) {
                std::fprintf(stderr, "engine: no window: %s\n", SDL_GetError());
            } else {
                sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
                if (!sdlRenderer_) {
                    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
                }
            }
        }
    }
    if (!sdlRenderer_) {
        std::fprintf(stderr, "engine: no renderer: %s\n", SDL_GetError());
    } else {
        renderer_ = std::make_unique<Renderer>(sdlRenderer_, options_.designSize);
        // SDL's software renderer draws straight into the window's surface, which keeps its
        // pixels between frames: only what changed is drawn and sent to the screen. Other
        // renderers swap back buffers whose content is undefined: they draw every frame whole.
        windowSurface_ = window_ && getRendererName() == "software";
        renderer_->setPartialRedraw(!window_ || windowSurface_);
        SDL_Surface* out = surface_         ? surface_
                           : windowSurface_ ? SDL_GetWindowSurface(window_)
                                            : nullptr;
        if (out) {
            renderer_->setOutputFormat(out->format->format);
        }
    }
    int imgFlags = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(imgFlags) & imgFlags) != imgFlags) {
        std::fprintf(stderr, "engine: SDL_image: %s\n", IMG_GetError());
    }
    textures_ = std::make_unique<TextureCache>(sdlRenderer_, files_);
    frames_ = std::make_unique<SpriteFrameCache>(textures_.get(), files_);
    if (renderer_) {
        frames_->setOutputScale(std::max(renderer_->pixelScaleX(), renderer_->pixelScaleY()));
    }
    fonts_ = std::make_unique<FontCache>(files_);
    if (files_->isFileExist("fonts/OpenSans-Semibold.ttf")) {
        fonts_->setFallbackFont("fonts/OpenSans-Semibold.ttf");
    } else {
        fonts_->setFallbackFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    }
}

Director::~Director() {
    // Scenes go first, while every service their nodes reach is still here.
    next_.reset();
    if (running_ && running_->isRunning()) {
        running_->onExit();
    }
    running_.reset();
    stack_.clear();
    drainReleased();
    layoutQueue_.clear();
    actions_->removeAllActions();
    scheduler_->unscheduleAll();
    input_->removeAllEventListeners();
    frames_.reset();
    fonts_.reset();
    textures_.reset();
    renderer_.reset();
    if (sdlRenderer_) {
        SDL_DestroyRenderer(sdlRenderer_);
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    if (instance == this) {
        instance = nullptr;
    }
}

void Director::advanceClock(double seconds) {
    if (auto* v = dynamic_cast<VirtualClock*>(clock_.get())) {
        v->advance(seconds);
    }
}

void Director::setFileSource(const FileSource* files) {
    files_ = files ? files : defaultFiles_.get();
    textures_->setFileSource(files_);
    frames_->setFileSource(files_);
    fonts_->setFileSource(files_);
}

// ---- scenes

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (running_) {
        std::fprintf(stderr, "engine: runWithScene while a scene runs; replacing it\n");
    }
    replaceScene(std::move(scene));
}

void Director::replaceScene(std::unique_ptr<Scene> scene) {
    if (!scene) {
        std::fprintf(stderr, "engine: replaceScene without a scene\n");
        return;
    }
    next_ = std::move(scene);
    pending_ = Pending::Replace;
    requestRedraw();
}

void Director::pushScene(std::unique_ptr<Scene> scene) {
    if (!scene) {
        return;
    }
    next_ = std::move(scene);
    pending_ = Pending::Push;
    requestRedraw();
}

void Director::popScene() {
    if (stack_.empty()) {
        std::fprintf(stderr, "engine: popScene with no scene under this one\n");
        return;
    }
    next_.reset();
    pending_ = Pending::Pop;
    requestRedraw();
}

Scene* Director::getContentScene() const {
    if (auto* t = dynamic_cast<TransitionScene*>(running_.get())) {
        return t->getInScene();
    }
    return running_.get();
}

bool Director::isTransitionRunning() const {
    return running_ && running_->isTransition();
}

void Director::applyPendingScene() {
    if (pending_ == Pending::None || isTransitionRunning()) {
        return;  // a switch asked for during a slide waits for its end
    }
    Pending kind = pending_;
    pending_ = Pending::None;
    std::unique_ptr<Scene> scene = std::move(next_);
    if (kind == Pending::Pop) {
        if (stack_.empty()) {
            return;
        }
        scene = std::move(stack_.back());
        stack_.pop_back();
    }
    if (auto* tr = dynamic_cast<TransitionScene*>(scene.get())) {
        if (kind == Pending::Push && running_) {
            running_->onExit();
            stack_.push_back(std::move(running_));
        }
        tr->setOutScene(std::move(running_));  // stays on show (and running) during the slide
        running_ = std::move(scene);
        running_->onEnter();
        requestRedraw();
        events_->dispatchCustomEvent(EVENT_SCENE_CHANGED);
        return;
    }
    if (running_) {
        running_->onExit();
        if (kind == Pending::Push) {
            stack_.push_back(std::move(running_));
        } else {
            releaseLater(std::move(running_));
            sceneReleased_ = true;
        }
    }
    running_ = std::move(scene);
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
    requestRedraw();
    events_->dispatchCustomEvent(EVENT_SCENE_CHANGED);
}

void Director::finishTransitionIfDone() {
    auto* tr = dynamic_cast<TransitionScene*>(running_.get());
    if (!tr || !tr->isFinished()) {
        return;
    }
    std::unique_ptr<Scene> out = tr->takeOutScene();
    std::unique_ptr<Scene> in = tr->takeInScene();
    if (out) {
        if (out->isRunning()) {
            out->onExit();
        }
        releaseLater(std::move(out));
        sceneReleased_ = true;
    }
    running_->onExit();
    releaseLater(std::move(running_));
    running_ = std::move(in);
    if (running_) {
        running_->setPosition(0, 0);
        running_->onEnterTransitionDidFinish();
    }
    requestRedraw();
}

// ---- view

Size Director::getFrameSize() const {
    if (renderer_) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) == 0) {
            // The letterboxed design area, which always has the design's shape. The scale is
            // kept to a 64th so that both sides are exact and their ratio is the design's.
            Letterbox box =
                fitLetterbox(options_.designSize, static_cast<float>(w), static_cast<float>(h));
            float scale = std::max(1.0f, std::floor(box.scale * 64)) / 64;
            return {options_.designSize.width * scale, options_.designSize.height * scale};
        }
    }
    return options_.designSize;
}

std::string Director::getRendererName() const {
    SDL_RendererInfo info{};
    if (!sdlRenderer_ || SDL_GetRendererInfo(sdlRenderer_, &info) != 0 || !info.name) {
        return {};
    }
    return info.name;
}

Vec2 Director::windowToDesign(int x, int y) const {
    int w = static_cast<int>(options_.designSize.width);
    int h = static_cast<int>(options_.designSize.height);
    if (window_) {
        SDL_GetWindowSize(window_, &w, &h);
    }
    if (w <= 0 || h <= 0) {
        return {};
    }
    Letterbox box = fitLetterbox(options_.designSize, static_cast<float>(w), static_cast<float>(h));
    return {(static_cast<float>(x) - box.x) / box.scale,
            options_.designSize.height - (static_cast<float>(y) - box.y) / box.scale};
}

Vec2 Director::designToWindow(Vec2 p) const {
    int w = static_cast<int>(options_.designSize.width);
    int h = static_cast<int>(options_.designSize.height);
    if (window_) {
        SDL_GetWindowSize(window_, &w, &h);
    }
    Letterbox box = fitLetterbox(options_.designSize, static_cast<float>(w), static_cast<float>(h));
    return {box.x + p.x * box.scale, box.y + (options_.designSize.height - p.y) * box.scale};
}

void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0) || seconds > 1) {
        std::fprintf(stderr, "engine: frame interval %g ignored\n", seconds);
        return;
    }
    interval_ = seconds;
}

// ---- frames

bool Director::isAnimating() const {
    return dirty_ || pending_ != Pending::None || isTransitionRunning() ||
           actions_->hasActiveActions() || scheduler_->hasPerFrameCallbacks();
}

double Director::timeUntilNextTimer() const {
    return scheduler_->timeUntilNextCall();
}

void Director::tick(float dt) {
    if (paused_) {
        return;
    }
    // What dt runs up to: the scene change and layouts below take time before the timers
    // run, and a schedule they make counts from when it was made.
    const double frameStart = clock_->now();
    ++framesTicked_;
    applyPendingScene();
    flushLayouts();
    scheduler_->update(dt, frameStart);
    bool animating = actions_->hasActiveActions();
    actions_->update(dt);
    finishTransitionIfDone();
    if (animating) {
        dirty_ = true;
    }
    flushLayouts();
    drainReleased();
}

void Director::render(bool present) {
    if (!renderer_) {
        return;
    }
    flushLayouts();
    renderer_->beginFrame(clear_);
    frames_->setOutputScale(std::max(renderer_->pixelScaleX(), renderer_->pixelScaleY()));
    if (running_) {
        walkScene();
        if (checkReplays_) {
            checkReplayedFrame();
        }
    }
    const std::vector<SDL_Rect>& changed = renderer_->endFrame();
    if (!present || !window_) {
        SDL_RenderFlush(sdlRenderer_);
    } else if (!windowSurface_) {
        SDL_RenderPresent(sdlRenderer_);
    } else if (!changed.empty()) {
        SDL_RenderFlush(sdlRenderer_);
        SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
    }
}

void Director::walkScene() {
    running_->visit(*renderer_, AffineTransform::identity(), Color3B::WHITE, 255);
    focus_->draw(*renderer_);
}

// The frame walked again without replays must record the same quads: a difference is a
// change that did not mark its node (see Node::markDirty).
void Director::checkReplayedFrame() {
    const std::vector<std::uint64_t> replayed = renderer_->frameFingerprints();
    renderer_->restartFrame();
    renderer_->setWalkOnly(true);
    walkScene();
    renderer_->setWalkOnly(false);
    const std::vector<std::uint64_t> walked = renderer_->frameFingerprints();
    if (replayed != walked) {
        ++replayMismatches_;
        std::size_t i = 0;
        while (i < replayed.size() && i < walked.size() && replayed[i] == walked[i]) {
            ++i;
        }
        std::fprintf(stderr,
                     "engine: a replayed frame differs from its walk at quad %zu (%zu quads "
                     "replayed, %zu walked)\n",
                     i, replayed.size(), walked.size());
        if (abortOnMismatch()) {
            std::abort();
        }
    }
}

void Director::showWindow() {
    if (!window_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN) == 0) {
        return;
    }
    SDL_ShowWindow(window_);
    refreshWindow();
}

void Director::refreshWindow() {
    if (windowSurface_) {
        // The surface still holds the whole last frame.
        SDL_UpdateWindowSurface(window_);
    } else if (renderer_) {
        renderer_->invalidate();
        requestRedraw();
    }
}

void Director::drawFrame() {
    render(true);
    dirty_ = false;
    ++framesDrawn_;
}

void Director::advance(double seconds) {
    auto* clock = dynamic_cast<VirtualClock*>(clock_.get());
    if (!clock) {
        std::fprintf(stderr, "engine: advance needs the virtual clock (headless)\n");
        return;
    }
    seconds = std::max(0.0, seconds);
    // Frame times are computed from the start, not summed, so long runs do not drift.
    const double start = clock->now();
    const double target = start + seconds;
    auto whole = static_cast<long long>(std::floor(seconds / interval_ + 1e-6));
    if (whole == 0 && seconds <= 1e-9) {
        tick(0);  // still lets a pending scene switch happen
    }
    double previous = start;
    for (long long i = 1; i <= whole; ++i) {
        double t = std::min(target, start + static_cast<double>(i) * interval_);
        clock->advanceTo(t);
        tick(static_cast<float>(t - previous));
        previous = t;
    }
    if (target - previous > 1e-9) {
        clock->advanceTo(target);
        tick(static_cast<float>(target - previous));
    }
    if (dirty_) {
        drawFrame();
    }
}

// ---- input

bool Director::handleTouchBegan(int id, Vec2 p) {
    if (isTransitionRunning() || !running_) {
        return false;
    }
    flushLayouts();
    bool claimed = input_->touchBegan(running_.get(), id, p);
    drainReleased();
    return claimed;
}

void Director::handleTouchMoved(int id, Vec2 p) {
    flushLayouts();
    input_->touchMoved(id, p);
    drainReleased();
}

void Director::handleTouchEnded(int id, Vec2 p) {
    flushLayouts();
    input_->touchEnded(id, p);
    drainReleased();
}

void Director::handleTouchCancelled(int id) {
    input_->touchCancelled(id);
    drainReleased();
}

bool Director::handleKey(KeyCode key, bool pressed, unsigned modifiers) {
    if (isTransitionRunning() || !running_) {
        return false;
    }
    bool heard = pressed ? input_->keyPressed(running_.get(), key, modifiers)
                         : input_->keyReleased(running_.get(), key, modifiers);
    if (pressed && !input_->lastKeyStopped()) {
        heard = focus_->onKey(key, modifiers) || heard;
    }
    drainReleased();
    return heard;
}

bool Director::handleMouseScroll(Vec2 p, float dy) {
    if (isTransitionRunning() || !running_) {
        return false;
    }
    flushLayouts();
    bool heard = input_->mouseScrolled(running_.get(), p, dy);
    drainReleased();
    return heard;
}

bool Director::handleSecondaryClick(Vec2 p) {
    if (isTransitionRunning() || !running_) {
        return false;
    }
    flushLayouts();
    bool heard = input_->mouseSecondaryClicked(running_.get(), p);
    drainReleased();
    return heard;
}

bool Director::handleMouseMove(Vec2 p) {
    if (!running_) {
        return false;
    }
    bool heard = input_->mouseMoved(running_.get(), p);
    bool overButton = focus_->onPointer(p);
    drainReleased();
    return overButton || heard;
}

bool Director::pressNode(Node& node) {
    if (isTransitionRunning() || !node.isRunning() || !node.isVisibleInTree()) {
        return false;
    }
    flushLayouts();
    const Size& s = node.getContentSize();
    Vec2 at = node.convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    // A touch of its own, so a mouse button held meanwhile is not disturbed.
    constexpr int KEY_TOUCH = 7;
    NodeHandle target(&node);
    bool claimed = input_->touchBegan(running_.get(), KEY_TOUCH, at);
    bool byTarget = claimed && target && input_->lastClaimingNode() == target.get();
    // Something drawn over the node took the press: it must not act on a key meant for
    // what lies below.
    if (byTarget) {
        input_->touchEnded(KEY_TOUCH, at);
    } else {
        input_->touchCancelled(KEY_TOUCH);
    }
    drainReleased();
    return byTarget;
}

void Director::prepareInput() {
    if (running_ && !isTransitionRunning()) {
        input_->prepare(running_.get());
    }
}

void Director::requestLayout(Layout* layout) {
    if (layout) {
        layoutQueue_.push_back(layout->life());
    }
}

void Director::flushLayouts() {
    for (int guard = 0; guard < 8 && !layoutQueue_.empty(); ++guard) {
        auto queue = std::move(layoutQueue_);
        layoutQueue_.clear();
        for (const auto& life : queue) {
            if (auto* l = static_cast<Layout*>(life->node); l && l->isLayoutDirty()) {
                l->doLayout();
            }
        }
    }
}

void Director::releaseLater(std::unique_ptr<Node> node) {
    if (node) {
        released_.push_back(std::move(node));
    }
}

void Director::drainReleased() {
    // Destructors may release more nodes; keep going until none are left.
    while (!released_.empty()) {
        auto batch = std::move(released_);
        released_.clear();
        batch.clear();
    }
    if (sceneReleased_ && textures_) {
        // The pictures of a screen that is gone (its sheets, its loose images) go with it.
        sceneReleased_ = false;
        textures_->removeUnusedTextures();
        if (renderer_) {
            renderer_->trimPrescaled();
        }
    }
}

void Director::pause() {
    if (!paused_) {
        paused_ = true;
        pausedAt_ = clock_->now();
    }
}

void Director::resume() {
    if (paused_) {
        pausedFor_ += clock_->now() - pausedAt_;
    }
    paused_ = false;
    requestRedraw();
}

double Director::getPlayTime() const {
    return (paused_ ? pausedAt_ : clock_->now()) - pausedFor_;
}

// ---- output

SDL_Surface* Director::captureFrame() {
    if (!renderer_) {
        return nullptr;
    }
    if (surface_) {
        if (dirty_ || framesDrawn_ == 0) {
            drawFrame();
        }
        return SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
    }
    // A window's back buffer is undefined after presenting: draw again, read, then show.
    render(false);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s && SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels,
                                  s->pitch) != 0) {
        std::fprintf(stderr, "engine: cannot read the frame: %s\n", SDL_GetError());
        SDL_FreeSurface(s);
        s = nullptr;
    }
    SDL_RenderPresent(sdlRenderer_);
    return s;
}

bool Director::saveScreenshot(const std::string& path, std::string* error) {
    SDL_Surface* s = captureFrame();
    if (!s) {
        if (error) {
            *error = "no frame to capture";
        }
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        if (error) {
            *error = std::string("cannot write PNG: ") + IMG_GetError();
        }
        return false;
    }
    return true;
}

Color4B Director::readPixel(Vec2 p) {
    SDL_Surface* s = captureFrame();
    if (!s) {
        return {0, 0, 0, 0};
    }
    int x =
        static_cast<int>(std::floor(p.x / options_.designSize.width * static_cast<float>(s->w)));
    int y = static_cast<int>(std::floor((options_.designSize.height - p.y) /
                                        options_.designSize.height * static_cast<float>(s->h)));
    x = std::clamp(x, 0, s->w - 1);
    y = std::clamp(y, 0, s->h - 1);
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    const std::uint8_t* px = row + x * 4;
    Color4B c{px[0], px[1], px[2], px[3]};
    SDL_FreeSurface(s);
    return c;
}

}  // namespace engine
