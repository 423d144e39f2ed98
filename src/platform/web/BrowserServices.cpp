/*
 * Passes requests to open an address, share text and persist saves to hooks on the page's Module
 * object in Emscripten builds; elsewhere both functions do nothing. A missing open or share hook
 * counts as failure, a missing persist hook is skipped silently.
 */
#include "platform/web/BrowserServices.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform::web {

#ifdef __EMSCRIPTEN__

// clang-format off
EM_JS(int, sudoku_page_open_url, (const char* url), {
    return Module.sudokuOpenUrl ? (Module.sudokuOpenUrl(UTF8ToString(url)) ? 1 : 0) : 0;
});
EM_JS(int, sudoku_page_share, (const char* text), {
    return Module.sudokuShare ? (Module.sudokuShare(UTF8ToString(text)) ? 1 : 0) : 0;
});
EM_JS(void, sudoku_page_persist, (), {
    if (Module.sudokuPersist) Module.sudokuPersist();
});
// clang-format on

void useBrowserServices(desktop::Services& services) {
    // The host starts the desktop's opener with the address as its one argument.
    services.runProgram = [](const std::vector<std::string>& argv) {
        // The length is checked first, so argv[0] and argv[1] exist when read; any other command
        // returns false without reaching the page.
        return argv.size() == 2 && argv[0] == "xdg-open" &&
               sudoku_page_open_url(argv[1].c_str()) != 0;
    };
    services.share = [](const std::string& text) { return sudoku_page_share(text.c_str()) != 0; };
}

void persistSaves() {
    sudoku_page_persist();
}

#else

void useBrowserServices(desktop::Services&) {}
void persistSaves() {}

#endif

}  // namespace platform::web
