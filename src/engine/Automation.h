// Automation commands: one text command in, one JSON line out (tap, touch, back, advance,
// tree, find, screenshot, key, quit), so tests can drive the real game.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Director;
class Node;
class SettingsStore;

class Automation {
  public:
    // A command's words after its name (split on spaces), and the whole rest of the line.
    struct Args {
        std::vector<std::string> words;
        std::string rest;
    };
    using Handler = std::function<nlohmann::json(const Args&)>;
    // maxArgs for a command that takes the rest of the line as one text.
    static constexpr std::size_t kRestOfLine = 1u << 16;

    explicit Automation(Director& director) : director_(director) { addStandardCommands(); }

    // Adds (or replaces) a command. Lines with fewer than `minArgs` or more than `maxArgs`
    // words after the name are refused with "usage: <usage>" before the handler runs, the
    // same way for every command.
    void addCommand(std::string name, std::string usage, std::size_t minArgs, std::size_t maxArgs,
                    Handler handler);
    // A plain decimal number ("12", "-0.5"); nullopt for anything else ("0x10", "1e3",
    // "inf", "+1", "1.").
    static std::optional<double> decimal(std::string_view s);

    // Runs one command and answers its JSON reply (one line, no newline). In a window run,
    // `advance` waits for the real clock: it answers nullopt and the reply comes from
    // pollPending() once the time has passed.
    std::optional<std::string> execute(std::string_view line);
    std::optional<std::string> pollPending();
    bool hasPending() const { return pendingUntil_ >= 0; }
    // Seconds until the pending reply is due (for the loop's sleep).
    double pendingWait() const;
    bool quitRequested() const { return quit_; }

    // A node's record for `tree` and `find`.
    static nlohmann::json describe(const Node& node, bool withChildren);
    // A node by path of names ("a/b/c") from the scene, else from the first node named
    // like its first part; unnamed nodes between the named ones are passed through. For a
    // bare name, the first visible running node of that name depth-first.
    static Node* locate(Node* scene, std::string_view nameOrPath);

  private:
    struct Command {
        std::string usage;
        std::size_t minArgs;
        std::size_t maxArgs;
        Handler handler;
    };
    nlohmann::json run(std::string_view line);
    void addStandardCommands();

    Director& director_;
    std::map<std::string, Command, std::less<>> commands_;
    bool quit_ = false;
    double pendingUntil_ = -1;
};

}  // namespace engine
