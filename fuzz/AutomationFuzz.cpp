// The automation command line: any line gets exactly one answer (or none, for a blank line or
// a comment), a JSON object with "ok", and a refusal's message stays short whatever the line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Automation.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/base/SettingsStore.h"

namespace {

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

struct World {
    engine::MemorySettingsStore store;
    std::unique_ptr<engine::Director> director;
    std::unique_ptr<engine::Automation> automation;
    World() {
        engine::DirectorOptions o;
        o.headless = true;
        director = std::make_unique<engine::Director>(o);
        director->setSettingsStore(&store);
        auto scene = engine::Scene::create();
        engine::Node* holder = scene->addChild(engine::Node::create());
        engine::Node* panel = holder->addChild(engine::Node::create(), 0, "panel");
        panel->addChild(engine::Button::create(), 0, "btnGo");
        director->runWithScene(std::move(scene));
        director->advance(1.0 / 60);
        store.setIntegerForKey("KEY_HINTS", 3);
        automation = std::make_unique<engine::Automation>(*director);
        // Nothing the fuzzer types may write files, end the run or spin for hours.
        automation->addCommand("screenshot", "screenshot <file.png>", 1,
                               engine::Automation::kRestOfLine,
                               [](const engine::Automation::Args&) {
                                   return nlohmann::json{{"ok", true}};
                               });
        automation->addCommand("quit", "quit", 0, 0, [](const engine::Automation::Args&) {
            return nlohmann::json{{"ok", true}};
        });
        automation->addCommand(
            "advance", "advance <seconds>", 1, 1,
            [this](const engine::Automation::Args& a) -> nlohmann::json {
                auto s = engine::Automation::decimal(a.words[0]);
                if (!s || *s < 0 || *s > 86400) {
                    return {{"ok", false}, {"error", "advance needs seconds (0 to 86400)"}};
                }
                director->advance(*s > 0.05 ? 0.05 : *s);
                return {{"ok", true}};
            });
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    std::string_view line(reinterpret_cast<const char*>(data), size);
    if (line.find('\n') != std::string_view::npos) {
        return 0;  // one line at a time, as the reader hands them over
    }
    auto reply = world.automation->execute(line);
    if (!reply) {
        return 0;
    }
    nlohmann::json j = nlohmann::json::parse(*reply, nullptr, false);
    check(j.is_object() && j.contains("ok") && j["ok"].is_boolean());
    if (!j["ok"].get<bool>()) {
        check(j["error"].is_string() && j["error"].get<std::string>().size() <= 200);
    }
    return 0;
}
