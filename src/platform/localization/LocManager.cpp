// gui::LocManager: language choice, language-file loading and string lookup.
#include "platform/localization/LocManager.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "platform/localization/DeviceLanguage.h"

namespace gui {
namespace {

constexpr const char* kFallbackFile = "english.plist";

// The process-wide table (s_locMgr) and what it is built from.
std::unique_ptr<LocManager> s_locMgr;
engine::SettingsStore* boundStore = nullptr;
const engine::FileSource* boundFiles = nullptr;
std::function<std::string()> deviceLanguageSource;

}  // namespace

LocManager::LocManager(engine::SettingsStore& store, const engine::FileSource& files)
    : files_(files), state_(store, files) {}

LocManager::LocManager() : files_(emptyFiles_), state_(emptyStore_, emptyFiles_) {}

LocManager* LocManager::GetInstance() {
    if (!s_locMgr) {
        if (boundStore != nullptr && boundFiles != nullptr) {
            s_locMgr.reset(new LocManager(*boundStore, *boundFiles));
        } else {
            std::fprintf(stderr, "localization: no settings store bound; texts stay empty\n");
            s_locMgr.reset(new LocManager());
        }
    }
    s_locMgr->updateLang();
    return s_locMgr.get();
}

void LocManager::DestroyInstance() {
    s_locMgr.reset();
}

void LocManager::bindState(engine::SettingsStore* store, const engine::FileSource* files) {
    boundStore = store;
    boundFiles = files;
    // A table built before (or from another binding) would keep reading the old sources.
    s_locMgr.reset();
}

void LocManager::setDeviceLanguageSource(std::function<std::string()> source) {
    deviceLanguageSource = std::move(source);
}

std::string LocManager::getSystemLang() const {
    const std::string code =
        deviceLanguageSource ? deviceLanguageSource() : platform::deviceLanguageCode();
    return platform::languageNameForDevice(platform::languageOfLocale(code));
}

std::string LocManager::getUserPrefLang() const {
    return platform::languageNameForChoice(state_.getLanguage());
}

bool LocManager::isLangUpdated(const std::string& file) const {
    return file == loadedFile_;
}

void LocManager::updateLang() {
    const int code = state_.getLanguage();
    const std::string file = (code != 0 ? getUserPrefLang() : getSystemLang()) + ".plist";
    if (isLangUpdated(file)) {
        return;
    }
    clearLocMap();
    initLocMap(file);
    if (locMap_.empty() && file != kFallbackFile) {
        std::fprintf(stderr, "localization: \"%s\" has no texts; showing English instead\n",
                     file.c_str());
        initLocMap(kFallbackFile);
    }
    loadedFile_ = file;
}

void LocManager::initLocMap(const std::string& file) {
    const std::optional<std::string> text = files_.getStringFromFile(file);
    if (!text) {
        std::fprintf(stderr, "localization: language file \"%s\" not found\n", file.c_str());
        return;
    }
    for (const auto& [key, value] : engine::readPlistDictionary(*text, file)) {
        locMap_.insert_or_assign(key, getstdstring(value));
    }
}

void LocManager::clearLocMap() {
    locMap_.clear();
}

std::string LocManager::GetString(const std::string& key) {
    return locMap_[key];
}

std::string LocManager::getstdstring(const engine::PlistValue& value) {
    return value.asString();
}

}  // namespace gui
