// The desktop's language and the language-file names the game picks from it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The two-letter language of the desktop session ("de" for de_DE.UTF-8), in the order the
// locale rules give messages: LC_ALL, LC_MESSAGES, then SDL's preferred locales (LANGUAGE,
// LANG and the other platforms' settings), then LANG. "en" when nothing says; a "C" locale
// gives "c", which selects English.
std::string deviceLanguageCode();

// The language part of a locale text, lower case: "pt_BR.UTF-8" and "pt-BR" give "pt",
// "C" gives "c", "" gives "".
std::string languageOfLocale(std::string_view locale);

// "french", "german", "spanish", "italian" or "portuguese" for their language codes, and
// "english" for every other code.
std::string languageNameForDevice(std::string_view languageCode);

// The language name for a stored language choice: 1 english, 2 french, 3 german, 4 spanish,
// 5 italian, 6 portuguese; any other value english (0, automatic, is decided by the caller).
std::string languageNameForChoice(int choice);

}  // namespace platform
