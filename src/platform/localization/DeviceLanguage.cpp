// Device language from SDL's preferred locales or the POSIX locale variables.
#include "platform/localization/DeviceLanguage.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

namespace platform {

// Finds the session's language by asking its sources in turn and stopping at the first usable
// answer, which languageOfLocale cuts down to a lower-case code. Two separate lookups turn such a
// code, or a stored choice, into a language name, with English for whatever they don't list. No
// result is cached, so each call reads the environment again.
std::string languageOfLocale(std::string_view locale) {
    std::string out;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') {
            break;
        }
        // tolower is undefined for negative values other than EOF, and a signed char holds bytes
        // above 127 as negatives, hence the cast.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

std::string deviceLanguageCode() {
    // LC_ALL and LC_MESSAGES override LANG for messages, but SDL reads only LANG and
    // LANGUAGE, so they are asked first.
    for (const char* var : {"LC_ALL", "LC_MESSAGES"}) {
        const char* value = std::getenv(var);
        // A variable set to nothing counts as unset, so the next source is asked.
        if (value != nullptr && *value != '\0') {
            return languageOfLocale(value);
        }
    }
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string code;
        if (locales[0].language != nullptr) {
            code = languageOfLocale(locales[0].language);
        }
        // The list belongs to the caller; the code was copied into a string first, so it outlives
        // this.
        SDL_free(locales);
        if (!code.empty()) {
            return code;
        }
    }
    const char* lang = std::getenv("LANG");
    if (lang != nullptr && *lang != '\0') {
        return languageOfLocale(lang);
    }
    return "en";
}

// The match is exact: "FR" or "pt-BR" would give english, so locale texts go through
// languageOfLocale first.
std::string languageNameForDevice(std::string_view languageCode) {
    if (languageCode == "fr") {
        return "french";
    }
    if (languageCode == "it") {
        return "italian";
    }
    if (languageCode == "de") {
        return "german";
    }
    if (languageCode == "es") {
        return "spanish";
    }
    if (languageCode == "pt") {
        return "portuguese";
    }
    return "english";
}

std::string languageNameForChoice(int choice) {
    switch (choice) {
        case 2:
            return "french";
        case 3:
            return "german";
        case 4:
            return "spanish";
        case 5:
            return "italian";
        case 6:
            return "portuguese";
        default:
            return "english";
    }
}

}  // namespace platform
