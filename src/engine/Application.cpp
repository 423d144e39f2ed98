// The application run loop: window events to touches and keys, frames only when needed,
// sleeping until the next input or timer; headless and automation loops.
#include "engine/Application.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <thread>

#include "engine/Automation.h"
#include "engine/Director.h"
#include "engine/StopSignal.h"
#include "engine/WindowState.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/FileUtils.h"

#ifndef SUDOKU_SOURCE_ROOT
#define SUDOKU_SOURCE_ROOT ""
#endif
#ifndef SUDOKU_BUILD_DIR
#define SUDOKU_BUILD_DIR ""
#endif

namespace engine {

namespace {
Application* appInstance = nullptr;
}  // namespace

const char* appUsage() {
    return "usage: sudoku [--headless] [--automation] [--data-dir DIR]\n"
           "  --headless     no window: software rendering, virtual clock\n"
           "  --automation   read commands on standard input, answer JSON lines\n"
           "  --data-dir DIR keep the settings store in DIR\n";
}

std::optional<AppOptions> parseAppOptions(const std::vector<std::string>& args,
                                          std::string* error) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--automation") {
            o.automation = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--data-dir") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                if (error) {
                    *error = "--data-dir needs a folder";
                }
                return std::nullopt;
            }
            o.dataDir = args[++i];
        } else if (a.rfind("--data-dir=", 0) == 0) {
            o.dataDir = a.substr(11);
            if (o.dataDir.empty()) {
                if (error) {
                    *error = "--data-dir needs a folder";
                }
                return std::nullopt;
            }
        } else {
            if (error) {
                *error = "unknown argument \"" + a + "\"";
            }
            return std::nullopt;
        }
    }
    return o;
}

std::optional<AppOptions> parseAppOptions(int argc, char** argv, std::string* error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i] ? argv[i] : "");
    }
    return parseAppOptions(args, error);
}

std::filesystem::path resourceRoot() {
    return FileUtils::findResourceRoot(FileUtils::currentExecutablePath(), SUDOKU_SOURCE_ROOT,
                                       SUDOKU_BUILD_DIR)
        .value_or(std::filesystem::path());
}

Application::Application(AppOptions options) : options_(std::move(options)) {
    appInstance = this;
}

Application::~Application() {
    director_.reset();
    if (appInstance == this) {
        appInstance = nullptr;
    }
}

Application* Application::getInstance() {
    return appInstance;
}

void Application::setSettingsStore(SettingsStore* store) {
    store_ = store;
    if (director_) {
        director_->setSettingsStore(store);
    }
}

int Application::run() {
    if (options_.headless) {
        // A window hears SIGINT and SIGTERM as SDL's quit event; a headless run reads no
        // events, so it takes the signals itself (before SDL would claim them).
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        installStopSignals();
    }
    DirectorOptions d;
    d.headless = options_.headless;
    if (!d.headless) {
        WindowSize size = storedWindowSize(store_, {d.windowWidth, d.windowHeight});
        d.windowWidth = size.width;
        d.windowHeight = size.height;
    }
    director_ = std::make_unique<Director>(d);
    if (!director_->isValid()) {
        director_.reset();
        return 1;
    }
    restoreWindowPlace(director_->getWindow(), store_);
    director_->setSettingsStore(store_);
    if (!applicationDidFinishLaunching()) {
        director_.reset();
        return 1;
    }
    int rc = 0;
    if (options_.headless && options_.automation) {
        rc = loopHeadlessAutomation();
    } else if (options_.headless) {
        rc = loopHeadlessPlain();
    } else {
#ifdef __EMSCRIPTEN__
        rc = loopBrowser();
#else
        rc = loopWindow();
#endif
    }
    saveWindowState(director_->getWindow(), store_);
    if (int sig = stopSignalNumber()) {
        std::cerr << "sudoku: stopped by signal " << sig << ", progress kept\n";
    }
    // Scenes go while the application (which they may reach) still exists.
    director_.reset();
    applicationWillTerminate();
    if (!options_.headless) {
        // The window's video drivers keep process-wide state (D-Bus, X11) until SDL_Quit.
        SDL_Quit();
    }
    return rc;
}

int Application::loopHeadlessAutomation() {
    Automation automation(*director_);
    director_->advance(0);  // the first scene is in place before the first command
    StopAwareLineReader input;
    while (!automation.quitRequested() && !director_->isEnding()) {
        std::optional<std::string> line = input.next();
        if (!line) {
            break;  // end of input, or a stop signal
        }
        if (auto reply = automation.execute(*line)) {
            std::cout << *reply << '\n' << std::flush;
        }
    }
    return 0;
}

int Application::loopHeadlessPlain() {
    // Nothing can drive a headless game without automation: run its frames at the real
    // pace on the virtual clock until it asks to end.
    while (!director_->isEnding() && !stopRequested()) {
        director_->advance(director_->getAnimationInterval());
        SDL_Delay(static_cast<Uint32>(std::lround(director_->getAnimationInterval() * 1000)));
    }
    return 0;
}

namespace {

// Lines read from standard input on a thread, handed to the main loop.
struct LineQueue {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool closed = false;

    bool hasWork() {
        std::lock_guard<std::mutex> lock(mutex);
        return !lines.empty() || closed;
    }
};

KeyCode keyFor(SDL_Keycode k) {
    if (k >= SDLK_0 && k <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (k - SDLK_0));
    }
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_1) + (k - SDLK_KP_1));
    }
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::KEY_BACK;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::KEY_ENTER;
        case SDLK_SPACE:
            return KeyCode::KEY_SPACE;
        case SDLK_LEFT:
            return KeyCode::KEY_LEFT_ARROW;
        case SDLK_RIGHT:
            return KeyCode::KEY_RIGHT_ARROW;
        case SDLK_UP:
            return KeyCode::KEY_UP_ARROW;
        case SDLK_DOWN:
            return KeyCode::KEY_DOWN_ARROW;
        case SDLK_KP_0:
            return KeyCode::KEY_0;
        case SDLK_DELETE:
        case SDLK_KP_PERIOD:
            return KeyCode::KEY_DELETE;
        case SDLK_BACKSPACE:
            return KeyCode::KEY_BACKSPACE;
        case SDLK_TAB:
            return KeyCode::KEY_TAB;
        case SDLK_F1:
            return KeyCode::KEY_F1;
        case SDLK_F11:
            return KeyCode::KEY_F11;
        case SDLK_e:
            return KeyCode::KEY_E;
        case SDLK_h:
            return KeyCode::KEY_H;
        case SDLK_n:
            return KeyCode::KEY_N;
        case SDLK_y:
            return KeyCode::KEY_Y;
        case SDLK_z:
            return KeyCode::KEY_Z;
        default:
            return KeyCode::KEY_OTHER;
    }
}

// A held arrow keeps moving; every other key counts once however long it is held.
bool repeats(KeyCode k) {
    return k == KeyCode::KEY_LEFT_ARROW || k == KeyCode::KEY_RIGHT_ARROW ||
           k == KeyCode::KEY_UP_ARROW || k == KeyCode::KEY_DOWN_ARROW;
}

// The pointer is a hand over a button that would take a click, else the arrow.
void showHand(bool hand) {
    static SDL_Cursor* handCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    static SDL_Cursor* arrowCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    static bool shown = false;
    if (hand != shown && handCursor && arrowCursor) {
        shown = hand;
        SDL_SetCursor(hand ? handCursor : arrowCursor);
    }
}

unsigned modifiersFor(Uint16 mod) {
    unsigned m = KEY_MOD_NONE;
    m |= (mod & KMOD_CTRL) ? KEY_MOD_CTRL : 0u;
    m |= (mod & KMOD_SHIFT) ? KEY_MOD_SHIFT : 0u;
    m |= (mod & KMOD_ALT) ? KEY_MOD_ALT : 0u;
    return m;
}

// F11 and Alt+Enter switch fullscreen (the desktop's size, so nothing changes mode).
bool isFullscreenToggle(const SDL_KeyboardEvent& key) {
    return key.keysym.sym == SDLK_F11 ||
           ((key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) &&
            (key.keysym.mod & KMOD_ALT));
}

void toggleFullscreen(SDL_Window* window) {
    if (!window) {
        return;
    }
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "engine: cannot switch fullscreen: %s\n", SDL_GetError());
    }
}

}  // namespace

void Application::handleWindowEvent(const SDL_Event& ev, WindowState& state) {
    Director& d = *director_;
    auto stillHidden = [&d] {
        Uint32 flags = d.getWindow() ? SDL_GetWindowFlags(d.getWindow()) : 0;
        return (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
    };
    switch (ev.type) {
        case SDL_QUIT:
            d.end();
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    if (!state.background && state.exposed && stillHidden()) {
                        state.background = true;
                        applicationDidEnterBackground();
                        d.pause();
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (state.background) {
                        state.background = false;
                        d.resume();
                        state.lastFrame = d.getClock().now();  // no catch-up for the time away
                        applicationWillEnterForeground();
                    }
                    d.requestRedraw();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    state.exposed = true;
                    d.refreshWindow();
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    state.leftWhileDown = state.mouseDown;
                    showHand(d.handleMouseMove({-1, -1}));  // no hover outside
                    break;
                case SDL_WINDOWEVENT_ENTER:
                    state.leftWhileDown = false;
                    break;
                default:
                    d.requestRedraw();  // resized, moved, ...
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT) {
                state.answerNow = true;
                state.mouseDown = true;
                state.leftWhileDown = false;
                d.handleTouchBegan(0, d.windowToDesign(ev.button.x, ev.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (state.mouseDown) {
                d.handleTouchMoved(0, d.windowToDesign(ev.motion.x, ev.motion.y));
            } else {
                showHand(d.handleMouseMove(d.windowToDesign(ev.motion.x, ev.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT && state.mouseDown) {
                state.answerNow = true;
                state.mouseDown = false;
                if (state.leftWhileDown) {
                    state.leftWhileDown = false;
                    d.handleTouchCancelled(0);
                } else {
                    d.handleTouchEnded(0, d.windowToDesign(ev.button.x, ev.button.y));
                }
            } else if (ev.button.button == SDL_BUTTON_RIGHT) {
                state.answerNow = true;
                d.handleSecondaryClick(d.windowToDesign(ev.button.x, ev.button.y));
            }
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            float dy = ev.wheel.preciseY;
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                dy = -dy;
            }
            state.answerNow = true;
            d.handleMouseScroll(d.windowToDesign(x, y), dy);
            break;
        }
        case SDL_KEYDOWN:
            if (isFullscreenToggle(ev.key)) {
                if (!ev.key.repeat) {
                    toggleFullscreen(d.getWindow());
                }
            } else if (!ev.key.repeat || repeats(keyFor(ev.key.keysym.sym))) {
                state.answerNow = true;
                d.handleKey(keyFor(ev.key.keysym.sym), true, modifiersFor(ev.key.keysym.mod));
            }
            break;
        case SDL_KEYUP:
            if (!isFullscreenToggle(ev.key)) {
                d.handleKey(keyFor(ev.key.keysym.sym), false, modifiersFor(ev.key.keysym.mod));
            }
            break;
        default:
            break;
    }
}

int Application::loopWindow() {
    Director& d = *director_;
    const Clock& clock = d.getClock();
    std::optional<Automation> automation;
    std::shared_ptr<LineQueue> queue;
    Uint32 wakeEvent = SDL_RegisterEvents(1);
    if (options_.automation) {
        automation.emplace(d);
        queue = std::make_shared<LineQueue>();
        // Detached: it may stay blocked on input at exit; it only touches the shared queue.
        std::thread([queue, wakeEvent] {
            std::string line;
            while (std::getline(std::cin, line)) {
                {
                    std::lock_guard<std::mutex> lock(queue->mutex);
                    queue->lines.push_back(line);
                }
                SDL_Event ev{};
                ev.type = wakeEvent;
                SDL_PushEvent(&ev);
            }
            {
                std::lock_guard<std::mutex> lock(queue->mutex);
                queue->closed = true;
            }
            SDL_Event ev{};
            ev.type = wakeEvent;
            SDL_PushEvent(&ev);
        }).detach();
    }

    WindowState& w = window_;
    // The first scene is in place before the first event or command, and the window
    // appears with it drawn: no black or empty frame comes first. A first scene that
    // replaces itself at once (the entry scene) is never drawn.
    d.tick(0);
    for (int n = 0; n < 4 && d.hasPendingScene(); ++n) {
        d.tick(0);
    }
    d.drawFrame();
    d.showWindow();
    w.lastFrame = clock.now();
    auto handle = [&](const SDL_Event& ev) { handleWindowEvent(ev, w); };
    auto reply = [](const std::string& line) { std::cout << line << '\n' << std::flush; };
    // Carries out the queued commands in order until one (an advance) must wait.
    // Answers whether a command ran.
    auto runQueued = [&] {
        if (!queue) {
            return false;
        }
        std::deque<std::string> lines;
        bool closed = false;
        {
            std::lock_guard<std::mutex> lock(queue->mutex);
            lines.swap(queue->lines);
            closed = queue->closed;
        }
        bool ran = false;
        while (!lines.empty() && !automation->hasPending() && !automation->quitRequested()) {
            std::string line = std::move(lines.front());
            lines.pop_front();
            ran = true;
            if (auto r = automation->execute(line)) {
                reply(*r);
            }
        }
        if (!lines.empty()) {
            // Commands after an unfinished advance wait for it, in order.
            std::lock_guard<std::mutex> lock(queue->mutex);
            queue->lines.insert(queue->lines.begin(), lines.begin(), lines.end());
        }
        if (closed && lines.empty() && !automation->hasPending()) {
            d.end();
        }
        return ran;
    };

    while (!d.isEnding()) {
        double now = clock.now();
        double interval = d.getAnimationInterval();
        bool animating = !w.background && d.isAnimating();
        double wait = std::numeric_limits<double>::infinity();
        if (animating) {
            wait = std::max(0.0, w.lastFrame + interval - now);
        } else if (!w.background) {
            wait = d.timeUntilNextTimer();
        }
        if (automation && automation->hasPending()) {
            wait = std::min(wait, automation->pendingWait());
        } else if (queue && queue->hasWork()) {
            // Commands queued behind an advance that has just answered: their wake-up
            // events were used up while they waited, so nothing else would wake the loop.
            wait = 0;
        }
        if (!w.background && wait > 0) {
            // A click or a key after a change of the board does not rank the tree first
            // (nothing to do when the tree did not change since).
            d.prepareInput();
        }
        SDL_Event ev;
        int got = 0;
        if (std::isinf(wait)) {
            got = SDL_WaitEvent(&ev);
        } else {
            got = SDL_WaitEventTimeout(&ev, static_cast<int>(std::ceil(wait * 1000)));
        }
        auto frame = [&] {
            w.answerNow = false;
            now = clock.now();
            float dt = static_cast<float>(now - w.lastFrame);
            w.lastFrame = now;
            d.tick(dt);
            if (d.needsRedraw()) {
                d.drawFrame();
            }
        };
        bool answered = false;
        if (got) {
            // What the input stores is written once its frame is on screen, still in this
            // turn: the player sees the answer a store write sooner, and a move is on disk
            // before the loop sleeps again.
            std::optional<StoreTransaction> group;
            if (store_) {
                group.emplace(*store_);
            }
            handle(ev);
            while (SDL_PollEvent(&ev)) {
                handle(ev);
            }
            if (w.answerNow && !w.background) {
                frame();
                answered = true;
            }
        }
        if (runQueued()) {
            answered = false;  // the commands' changes are drawn below
        }
        if (w.background) {
            continue;
        }
        now = clock.now();
        if (!answered && (now - w.lastFrame >= interval - 0.0005 || !animating || w.answerNow)) {
            frame();
        }
        if (automation) {
            if (auto r = automation->pollPending()) {
                reply(*r);
                runQueued();  // the commands behind the advance, without waiting for an event
            }
        }
    }
    return 0;
}

}  // namespace engine
