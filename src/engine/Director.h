// The director: owns the view (window or headless surface), the running scene, the frame
// clock and every per-process engine service (scheduler, actions, events, input, caches).
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/EventListener.h"
#include "engine/Types.h"
#include "engine/base/Services.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class FileSource;
class FileUtils;
class FontCache;
class InputDispatcher;
class KeyFocus;
class Layout;
class Node;
class Renderer;
class Scene;
class Scheduler;
class SettingsStore;
class SpriteFrameCache;
class TextureCache;

struct DirectorOptions {
    // No window: a software renderer into a surface of the design size, and a virtual clock.
    bool headless = false;
    std::string title = "Sudoku";
    Size designSize{480, 800};
    // Initial window size in screen points (ignored when headless).
    int windowWidth = 480;
    int windowHeight = 800;
    // Headless: pixels of the surface per design unit (1-4). 2 draws what a HiDPI window
    // shows: the same picture at twice the pixels, while the mouse still speaks in design
    // units as a window's points do.
    int headlessPixelScale = 1;
};

// One director exists while the game runs (getInstance answers it, or null). Nodes reach the
// services through it; everything runs on the main thread.
class Director {
  public:
    explicit Director(const DirectorOptions& options = {});
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    static Director* getInstance();
    // Makes this director (and its game's managers) the one getInstance answers: for a
    // process that runs more than one game, as tests do. A new director is current at once.
    void makeCurrent();
    // The managers of this director's game (string table, sound, layout loader, ...).
    Services& getServices() { return services_; }
    // False when the window or renderer could not be made (a message was printed).
    bool isValid() const { return renderer_ != nullptr; }
    bool isHeadless() const { return options_.headless; }

    // ---- scenes. The switch happens at the start of the next frame, so it is safe from
    // inside the old scene's call-backs.
    void runWithScene(std::unique_ptr<Scene> scene);
    void replaceScene(std::unique_ptr<Scene> scene);
    void pushScene(std::unique_ptr<Scene> scene);
    void popScene();
    // The scene shown (a transition while one runs).
    Scene* getRunningScene() const { return running_.get(); }
    // The scene the player is in: the incoming scene of a running transition, else the
    // running scene.
    Scene* getContentScene() const;
    // Published on the event dispatcher each time the scene the player is in changes (at the
    // start of the frame that switches), so that what sits over every screen can follow.
    static constexpr const char* EVENT_SCENE_CHANGED = "director_scene_changed";
    bool isTransitionRunning() const;
    bool hasPendingScene() const { return pending_ != Pending::None; }

    // ---- services
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actions_.get(); }
    EventDispatcher* getEventDispatcher() const { return events_.get(); }
    InputDispatcher* getInputDispatcher() const { return input_.get(); }
    // The keyboard focus of menus and dialogs (keys no listener stopped, pointer moves).
    KeyFocus* getKeyFocus() const { return focus_.get(); }
    TextureCache* getTextureCache() const { return textures_.get(); }
    SpriteFrameCache* getSpriteFrameCache() const { return frames_.get(); }
    FontCache* getFontCache() const { return fonts_.get(); }
    Renderer* getRenderer() const { return renderer_.get(); }
    const Clock& getClock() const { return *clock_; }
    // Moves the virtual clock (headless only; ignored otherwise).
    void advanceClock(double seconds);

    // Resource files. By default the game's "res" and "data" folders (see resourceRoot).
    void setFileSource(const FileSource* files);
    const FileSource* getFileSource() const { return files_; }
    // The store the automation `key` command reads (the app hands it in; may be null).
    void setSettingsStore(SettingsStore* store) { store_ = store; }
    SettingsStore* getSettingsStore() const { return store_; }

    // ---- view
    Size getWinSize() const { return options_.designSize; }
    Size getVisibleSize() const { return options_.designSize; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    // The output in pixels (window drawable or headless surface).
    Size getFrameSize() const;
    SDL_Window* getWindow() const { return window_; }
    // SDL's name of the renderer drawing the output ("software", "opengl", ...); "" if none.
    std::string getRendererName() const;
    // Window coordinates (points, origin top-left) to design coordinates.
    Vec2 windowToDesign(int x, int y) const;
    Vec2 designToWindow(Vec2 p) const;
    void setClearColor(Color4B c) { clear_ = c; }

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }

    // ---- frames
    void requestRedraw() { dirty_ = true; }
    bool needsRedraw() const { return dirty_; }
    // Whether frames must keep coming (actions, per-frame schedules, a scene switch, a
    // redraw request); otherwise the loop may sleep until timeUntilNextTimer().
    bool isAnimating() const;
    double timeUntilNextTimer() const;
    // One frame of logic: pending scene switch, schedules, actions, deferred releases.
    void tick(float dt);
    // Draws the running scene into the output (and presents it in a window): only the
    // parts that changed since the last frame.
    void drawFrame();
    // The window is made hidden, so that its first frame on screen is a drawn one: shows it
    // with the last frame drawn.
    void showWindow();
    // Puts the last frame on the window again (it was covered, or shown).
    void refreshWindow();
    // Headless: runs every frame of the next `seconds` at the frame interval on the virtual
    // clock, drawing the last one if anything changed.
    void advance(double seconds);
    int getFramesDrawn() const { return framesDrawn_; }
    long long getFramesTicked() const { return framesTicked_; }

    // ---- input, in design coordinates. Touches are ignored while a transition runs.
    bool handleTouchBegan(int id, Vec2 p);
    void handleTouchMoved(int id, Vec2 p);
    void handleTouchEnded(int id, Vec2 p);
    void handleTouchCancelled(int id);
    bool handleKey(KeyCode key, bool pressed, unsigned modifiers = KEY_MOD_NONE);
    // The wheel (dy notches, > 0 away from the player), the right button and pointer moves
    // at a design point; each answers whether a listener heard it.
    bool handleMouseScroll(Vec2 p, float dy);
    bool handleSecondaryClick(Vec2 p);
    bool handleMouseMove(Vec2 p);
    // A press of the widget's own kind at its centre, through the normal touch routing (so
    // whatever is drawn over it there takes it): how keys work the buttons on screen.
    // false when the node is not shown or the touch was not claimed by it.
    bool pressNode(Node& node);
    // Gets the input routing ready for the next event after the tree changed (the window's
    // loop calls it before it sleeps); routing is the same without it, only slower.
    void prepareInput();

    // Layouts whose children must be placed again; done by flushLayouts (before each
    // frame's drawing, each touch and each automation command).
    void requestLayout(Layout* layout);
    void flushLayouts();

    // Nodes removed while the tree may be walked are destroyed here, after the current
    // frame or input event.
    void releaseLater(std::unique_ptr<Node> node);
    void drainReleased();

    // ---- output
    // A copy of what is shown now (redrawn first if needed), RGBA32; caller frees it.
    SDL_Surface* captureFrame();
    bool saveScreenshot(const std::string& path, std::string* error);
    // The colour at a design point of the current output.
    Color4B readPixel(Vec2 designPoint);

    // Ask the main loop to end; the background pause stops ticks until resumed.
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }
    void pause();
    void resume();
    // Seconds on the clock while not paused (the background): what the game's own clocks
    // count, frozen while paused.
    double getPlayTime() const;
    bool isPaused() const { return paused_; }

    // Each frame walked a second time without replays and compared with the frame as
    // replayed (see Node::visit): a debug check for the tests. Off unless the environment
    // sets ENGINE_CHECK_REPLAYS (which also makes a difference fatal).
    void setCheckReplays(bool on) { checkReplays_ = on; }
    int replayMismatches() const { return replayMismatches_; }

  private:
    // The running scene and the key focus ring, recorded into the renderer.
    void walkScene();
    void checkReplayedFrame();
    void applyPendingScene();
    void finishTransitionIfDone();
    void render(bool present);

    // First, so the game's managers outlive everything else the director holds.
    Services services_;
    DirectorOptions options_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<FileUtils> defaultFiles_;
    const FileSource* files_ = nullptr;
    SettingsStore* store_ = nullptr;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
    std::unique_ptr<InputDispatcher> input_;
    std::unique_ptr<KeyFocus> focus_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SpriteFrameCache> frames_;
    std::unique_ptr<FontCache> fonts_;

    std::unique_ptr<Scene> running_;
    enum class Pending { None, Replace, Push, Pop };
    std::unique_ptr<Scene> next_;
    Pending pending_ = Pending::None;
    std::vector<std::unique_ptr<Scene>> stack_;  // scenes under a pushed one
    std::vector<std::unique_ptr<Node>> released_;
    std::vector<std::shared_ptr<struct NodeLife>> layoutQueue_;

    double interval_ = 1.0 / 60;
    Color4B clear_{0, 0, 0, 255};
    bool dirty_ = true;
    bool checkReplays_ = false;
    int replayMismatches_ = 0;
    bool sceneReleased_ = false;  // textures nothing shows any more are dropped after it
    bool windowSurface_ = false;  // presents by sending the changed parts of its surface
    bool ending_ = false;
    bool paused_ = false;
    double pausedAt_ = 0;
    double pausedFor_ = 0;  // seconds spent paused, all told
    int framesDrawn_ = 0;
    long long framesTicked_ = 0;
};

}  // namespace engine
