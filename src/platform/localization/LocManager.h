// LocManager: the running game's string table of the chosen interface language (one per
// game, kept with its director's managers).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "core/GameStateManager.h"
#include "engine/base/FileSource.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/Plist.h"

namespace platform {

// Every GetInstance() checks the stored language choice (0 follows the desktop) and loads
// "<language>.plist" when it differs from the file already loaded, so a choice made on the
// language screen shows at the next lookup. A key the file lacks reads as "". A language
// file that is missing or unreadable is reported and English is shown in its place, so the
// screens never go blank. Main thread only.
class LocManager {
  public:
    static LocManager* GetInstance();
    static void DestroyInstance();

    // The settings store and resource files to read from, owned by the app for the whole
    // run (tests bind their own and unbind with nullptrs). Drops the current table, so the
    // next GetInstance builds one over the new sources. Unbound, the choice reads as 0 and
    // no file loads.
    static void bindState(engine::SettingsStore* store, const engine::FileSource* files);
    // Where the device language comes from (a two-letter code); the desktop's by default.
    // An empty function restores the default.
    static void setDeviceLanguageSource(std::function<std::string()> source);

    void updateLang();
    std::string getSystemLang() const;
    std::string getUserPrefLang() const;
    bool isLangUpdated(const std::string& file) const;
    void initLocMap(const std::string& file);
    void clearLocMap();
    // The text under `key`; a key the file lacks gives "" (and is remembered so).
    std::string GetString(const std::string& key);
    static std::string getstdstring(const engine::PlistValue& value);

    // A number as the loaded language writes it (6,111 / 6 111 / 6.111): every number a
    // screen shows goes through here, so each language has one number format everywhere.
    std::string formatNumber(int value) const;
    // A text of plain digits (a rank or score from the host) the same way; any other text
    // as it is.
    std::string formatDigits(const std::string& text) const;

    // The language file the table was chosen for ("" before the first load).
    const std::string& getLoadedFile() const { return loadedFile_; }

    LocManager(const LocManager&) = delete;
    LocManager& operator=(const LocManager&) = delete;
    ~LocManager() = default;

    struct Home;

  private:
    static Home& home();
    LocManager(engine::SettingsStore& store, const engine::FileSource& files);
    LocManager();

    // Used when nothing is bound, so an unwired game still answers (with empty texts);
    // declared first so they exist before the members that refer to them.
    engine::MemorySettingsStore emptyStore_;
    engine::MemoryFileSource emptyFiles_;
    const engine::FileSource& files_;
    core::GameStateManager state_;
    std::map<std::string, std::string> locMap_;
    std::string loadedFile_;
};

}  // namespace platform
