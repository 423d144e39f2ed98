// LocManager: language choice, language-file loading and string lookup.
#include "platform/localization/LocManager.h"

#include "util/SudokuUtils.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "engine/base/Services.h"
#include "platform/localization/DeviceLanguage.h"
#include "util/SudokuUtils.h"

namespace platform {
namespace {

// Tried only when the chosen file leaves the table with no entry at all. A file with even one text
// is not topped up from here, and the keys it lacks still read as "".
constexpr const char* kFallbackFile = "english.plist";

}  // namespace

// The running game's table (s_locMgr) and what it is built from (see engine::Services).
struct LocManager::Home {
    std::unique_ptr<LocManager> s_locMgr;
    engine::SettingsStore* store = nullptr;
    const engine::FileSource* files = nullptr;
    std::function<std::string()> deviceLanguageSource;
};

LocManager::Home& LocManager::home() {
    return engine::Services::current().get<Home>();
}

LocManager::LocManager(engine::SettingsStore& store, const engine::FileSource& files)
    : files_(files), state_(store, files) {}

LocManager::LocManager() : files_(emptyFiles_), state_(emptyStore_, emptyFiles_) {}

LocManager* LocManager::GetInstance() {
    Home& h = home();
    if (!h.s_locMgr) {
        if (h.store != nullptr && h.files != nullptr) {
            // The constructors are private, so std::make_unique could not call them; the object is
            // made with new and handed straight to the unique_ptr.
            h.s_locMgr.reset(new LocManager(*h.store, *h.files));
        } else {
            std::fprintf(stderr, "localization: no settings store bound; texts stay empty\n");
            h.s_locMgr.reset(new LocManager());
        }
    }
    h.s_locMgr->updateLang();
    return h.s_locMgr.get();
}

void LocManager::DestroyInstance() {
    home().s_locMgr.reset();
}

void LocManager::bindState(engine::SettingsStore* store, const engine::FileSource* files) {
    Home& h = home();
    h.store = store;
    h.files = files;
    // A table built before (or from another binding) would keep reading the old sources.
    h.s_locMgr.reset();
}

void LocManager::setDeviceLanguageSource(std::function<std::string()> source) {
    home().deviceLanguageSource = std::move(source);
}

std::string LocManager::getSystemLang() const {
    const auto& source = home().deviceLanguageSource;
    const std::string code = source ? source() : platform::deviceLanguageCode();
    return platform::languageNameForDevice(platform::languageOfLocale(code));
}

std::string LocManager::getUserPrefLang() const {
    return platform::languageNameForChoice(state_.getLanguage());
}

// True means that no reload is needed. Before the first load loadedFile_ is "", which can never
// equal a name ending in ".plist", so the first updateLang() always goes on to load.
bool LocManager::isLangUpdated(const std::string& file) const {
    return file == loadedFile_;
}

void LocManager::updateLang() {
    const int code = state_.getLanguage();
    // With choice 0 and a device language named "english" this gives "english.plist"; any other
    // choice takes its name from the stored code instead.
    const std::string file = (code != 0 ? getUserPrefLang() : getSystemLang()) + ".plist";
    if (isLangUpdated(file)) {
        return;
    }
    // initLocMap only adds or overwrites, so without this the old language's texts would stay
    // under every key the new file lacks.
    clearLocMap();
    initLocMap(file);
    if (locMap_.empty() && file != kFallbackFile) {
        std::fprintf(stderr, "localization: \"%s\" has no texts; showing English instead\n",
                     file.c_str());
        initLocMap(kFallbackFile);
    }
    // The requested name is kept even when English was loaded in its place. Storing the fallback's
    // name would make the next GetInstance() see a difference, load again and repeat the messages.
    // It also means formatNumber passes on the requested language, not the one that filled the
    // table.
    loadedFile_ = file;
}

void LocManager::initLocMap(const std::string& file) {
    const std::optional<std::string> text = files_.getStringFromFile(file);
    if (!text) {
        std::fprintf(stderr, "localization: language file \"%s\" not found\n", file.c_str());
        return;
    }
    // Entries are merged into whatever the table holds, and a key that is already there takes the
    // new value.
    for (const auto& [key, value] : engine::readPlistDictionary(*text, file)) {
        locMap_.insert_or_assign(key, getstdstring(value));
    }
}

void LocManager::clearLocMap() {
    locMap_.clear();
}

std::string LocManager::formatNumber(int value) const {
    return SudokuUtils::formatNumber(value, loadedFile_);
}

std::string LocManager::formatDigits(const std::string& text) const {
    // Up to nine digits always fit an int.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        // Signs, separators, spaces and longer runs come back untouched: "-5", "1,234" and the
        // ten-digit "2147483648" are all returned as they are, the last because it would overflow
        // an int.
        return text;
    }
    return formatNumber(SudokuUtils::to_int(text));
}

std::string LocManager::GetString(const std::string& key) {
    // operator[] adds an empty entry for an unknown key, which is why this method is not const.
    // Such entries go with the next clearLocMap(), so the empty() test in updateLang sees only
    // what the file supplied.
    return locMap_[key];
}

std::string LocManager::getstdstring(const engine::PlistValue& value) {
    return value.asString();
}

}  // namespace platform
