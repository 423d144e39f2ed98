// The application object and its run loop: options from the command line, the window or
// headless director, the frame loop that sleeps when nothing happens, and automation.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;

namespace engine {

class Director;
class FileUtils;
class SettingsStore;

struct AppOptions {
    bool headless = false;
    bool automation = false;
    std::string dataDir;  // empty: the platform's default
    bool help = false;
};

// Parses --headless, --automation, --data-dir DIR (also --data-dir=DIR) and --help.
// Unknown arguments or a missing value give nullopt and a message in `error`.
std::optional<AppOptions> parseAppOptions(const std::vector<std::string>& args, std::string* error);
std::optional<AppOptions> parseAppOptions(int argc, char** argv, std::string* error);
const char* appUsage();

// The folder holding "res" and "data" (the source tree the game was built from, or the
// installed share folder); empty when none is found.
std::filesystem::path resourceRoot();

class Application {
  public:
    explicit Application(AppOptions options);
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();
    const AppOptions& getOptions() const { return options_; }
    Director* getDirector() const { return director_.get(); }
    // The store the automation `key` command answers from (owned by the game).
    void setSettingsStore(SettingsStore* store);

    // Makes the director, calls applicationDidFinishLaunching, then runs until quit.
    // Answers the process exit code.
    int run();

    // The game's start: set up resources and run the first scene. false ends the run.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // Called when the loop has ended and the scenes are gone, before SDL shuts down (a
    // window run ends with SDL_Quit): close audio and other SDL users here.
    virtual void applicationWillTerminate() {}

  private:
    // What the window's events leave behind between two of them.
    struct WindowState {
        bool background = false;
        bool mouseDown = false;
        // The pointer left the window while a button was held. Without SDL's mouse capture
        // (off under X11) SDL pins the pointer to the window's edge there, so a release
        // after it would land on whatever sits at the edge: it cancels the touch instead.
        bool leftWhileDown = false;
        // A new window may report itself hidden and shown again before it is first on
        // screen (X11 without a window manager, Xvfb): that is no trip to the background.
        // Visibility counts once the window has been exposed.
        bool exposed = false;
        // An input is answered on screen at once, not at the next frame slot.
        bool answerNow = false;
        double lastFrame = 0;
    };

    int loopWindow();
    int loopHeadlessAutomation();
    int loopHeadlessPlain();
    // A browser page runs the frames itself (one call per animation frame); this hands
    // them over and does not come back.
    int loopBrowser();
    void browserFrame();
    // One window event: touches, keys, visibility, quit.
    void handleWindowEvent(const SDL_Event& ev, WindowState& state);

    AppOptions options_;
    std::unique_ptr<Director> director_;
    SettingsStore* store_ = nullptr;
    WindowState window_;
};

}  // namespace engine
