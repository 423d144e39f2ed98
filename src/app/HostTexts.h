// The desktop host's texts from the language files.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/desktop/HostTexts.h"

namespace app {

class LocalizedHostTexts final : public platform::desktop::TextProvider {
  public:
    using Lookup = std::function<std::string(std::string_view key)>;

    // `lookup` answers a language-file key ("" when the file lacks it); by default the
    // running game's string table.
    explicit LocalizedHostTexts(Lookup lookup = {});
    std::string text(platform::desktop::HostText which) const override;
    // In the running game's language.
    std::string number(int value) const override;
    // The language-file key of a host text ("msgDailyReward", ...).
    static const char* keyOf(platform::desktop::HostText which);

  private:
    Lookup lookup_;
};

}  // namespace app
