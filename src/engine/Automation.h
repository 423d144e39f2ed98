// Automation commands: one text command in, one JSON line out (tap, touch, back, advance,
// tree, find, screenshot, key, quit), so tests can drive the real game.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Director;
class Node;
class SettingsStore;

class Automation {
  public:
    explicit Automation(Director& director) : director_(director) {}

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
    // A node by path of names from the scene ("a/b/c") or, for a bare name, the first
    // visible running node of that name depth-first.
    static Node* locate(Node* scene, std::string_view nameOrPath);

  private:
    nlohmann::json run(std::string_view line);

    Director& director_;
    bool quit_ = false;
    double pendingUntil_ = -1;
};

}  // namespace engine
