// platform::LocManager: which language file is chosen, when it is (re)loaded, and lookups.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "core/Keys.h"
#include "engine/base/FileSource.h"
#include "engine/base/SettingsStore.h"
#include "platform/localization/DeviceLanguage.h"
#include "platform/localization/LocManager.h"

namespace {

// Checks how a stored language number, or the device language when the number is 0 or absent,
// selects a plist file and the texts and number format that follow from it. Each generated file
// carries its own language name as a text, so one lookup reveals which file was loaded. The
// fixture binds a settings store, a file source that counts reads and a device language function
// to the shared LocManager. Tests change the store or the device, then call GetInstance again,
// which is where a new choice takes effect. The last tests work without the fixture, on an unbound
// manager and on locale parsing.
std::string plist(const std::string& title) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>titleStats</key><string>" +
           title + "</string><key>lblYes</key><string>yes-" + title + "</string></dict></plist>\n";
}

// Language files in memory that count how often each one is read.
class CountingFiles final : public engine::FileSource {
  public:
    std::optional<std::string> getStringFromFile(std::string_view name) const override {
        // Counts before the read is tried, so an attempt on an absent file counts too. The
        // fallback test relies on this to see that a missing file is not tried again.
        ++reads[std::string(name)];
        return files.getStringFromFile(name);
    }
    // Not counted: asking whether a file exists is no read.
    bool isFileExist(std::string_view name) const override { return files.isFileExist(name); }
    std::string fullPathForFilename(std::string_view name) const override {
        return files.fullPathForFilename(name);
    }

    engine::MemoryFileSource files;
    // Mutable because the counting happens in a const override.
    mutable std::map<std::string, int> reads;
};

class LocManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* lang :
             {"english", "french", "german", "spanish", "italian", "portuguese"}) {
            files.files.add(std::string(lang) + ".plist", plist(lang));
        }
        platform::LocManager::bindState(&store, &files);
        // Reads the member at the time of the call, so a test can change the device language later
        // by assigning to it.
        platform::LocManager::setDeviceLanguageSource([this] { return device; });
    }
    void TearDown() override {
        platform::LocManager::DestroyInstance();
        // The bindings are static and outlive the fixture, so they must let go of its store and
        // files before these are destroyed.
        platform::LocManager::bindState(nullptr, nullptr);
        platform::LocManager::setDeviceLanguageSource({});
    }
    void choose(int code) { store.setIntegerForKey(core::Keys::KEY_SELECTED_LANGUAGE, code); }

    engine::MemorySettingsStore store;
    CountingFiles files;
    std::string device = "en";
};

// Nothing stored, or 0, follows the device: "pt-BR" gives pt and so portuguese.plist, while "nl"
// has no file and gives English. Codes 1 to 6 name a language and ignore the device, so 4 on a
// French device is Spanish. Codes outside that range, 7 and -5, give English even on a German
// device.
TEST_F(LocManagerTest, ChoiceAndDeviceLanguagePickTheFile) {
    struct Case {
        int code;  // -1: nothing stored
        const char* device;
        const char* file;
    };
    const Case cases[] = {
        {-1, "de", "german.plist"},       {0, "de", "german.plist"},
        {0, "nl", "english.plist"},       {0, "fr_CA.UTF-8", "french.plist"},
        {0, "pt-BR", "portuguese.plist"}, {0, "C", "english.plist"},
        {0, "", "english.plist"},         {4, "fr", "spanish.plist"},
        {1, "it", "english.plist"},       {2, "de", "french.plist"},
        {3, "en", "german.plist"},        {5, "en", "italian.plist"},
        {6, "en", "portuguese.plist"},    {7, "de", "english.plist"},
        {-5, "de", "english.plist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " device " << c.device);
        platform::LocManager::DestroyInstance();
        // Assigned in place, so the address given to bindState stays valid while the contents are
        // emptied.
        store = engine::MemorySettingsStore();
        if (c.code != -1) {
            choose(c.code);
        }
        device = c.device;
        platform::LocManager* loc = platform::LocManager::GetInstance();
        EXPECT_EQ(loc->getLoadedFile(), c.file);
        // Cuts "german.plist" at the dot to "german", the title that plist() wrote into that file.
        const std::string lang = std::string(c.file).substr(0, std::string(c.file).find('.'));
        EXPECT_EQ(loc->GetString("titleStats"), lang);
    }
}

// English groups with commas, French with no-break spaces (U+00A0) and the other four with dots.
// The instance is kept from row to row, so the format has to follow the choice alone.
TEST_F(LocManagerTest, NumbersFollowTheChosenLanguage) {
    const struct {
        int code;
        const char* number;  // 1234567
    } cases[] = {
        {1, "1,234,567"}, {2, "1\u00a0234\u00a0567"}, {3, "1.234.567"},
        {4, "1.234.567"}, {5, "1.234.567"},           {6, "1.234.567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        choose(c.code);
        platform::LocManager* loc = platform::LocManager::GetInstance();
        EXPECT_EQ(loc->formatNumber(1234567), c.number);
        // Host texts of plain digits read the same; anything else is left as it came.
        EXPECT_EQ(loc->formatDigits("1234567"), c.number);
        // Ten plain digits also come back ungrouped, unlike the seven above. An empty text, a
        // sign, a letter or a space likewise leaves the text as it is.
        for (const char* text : {"", "12a", "-5", "1234567890", "1 234"}) {
            EXPECT_EQ(loc->formatDigits(text), text);
        }
    }
    // A choice made since the last lookup shows at the next one.
    choose(3);
    EXPECT_EQ(platform::LocManager::GetInstance()->formatNumber(6111), "6.111");
    choose(1);
    EXPECT_EQ(platform::LocManager::GetInstance()->formatNumber(6111), "6,111");
}

TEST_F(LocManagerTest, TheSameFileIsNotReadAgain) {
    choose(2);
    platform::LocManager::GetInstance();
    platform::LocManager::GetInstance();
    choose(2);
    EXPECT_EQ(platform::LocManager::GetInstance()->GetString("titleStats"), "french");
    EXPECT_EQ(files.reads["french.plist"], 1);
    // Following the device to the same language is not a change either.
    choose(0);
    // Set before the next lookup, because code 0 with the initial "en" would load the English
    // file. Now code 0 leads to french.plist again, so what counts is the resulting file and not
    // the stored code.
    device = "fr";
    platform::LocManager::GetInstance();
    EXPECT_EQ(files.reads["french.plist"], 1);
}

TEST_F(LocManagerTest, AChangedChoiceShowsAtTheNextLookupWithoutStaleKeys) {
    // Replaces the fixture's German file before its first read, adding a key that no other
    // language has.
    files.files.add("german.plist",
                    "<plist><dict><key>onlyGerman</key><string>nur</string>"
                    "<key>titleStats</key><string>Statistik</string></dict>"
                    "</plist>");
    choose(3);
    EXPECT_EQ(platform::LocManager::GetInstance()->GetString("onlyGerman"), "nur");
    choose(6);
    platform::LocManager* loc = platform::LocManager::GetInstance();
    EXPECT_EQ(loc->GetString("titleStats"), "portuguese");
    // The new language must replace the table, not be merged into it: a leftover German entry
    // would answer here.
    EXPECT_EQ(loc->GetString("onlyGerman"), "");
    EXPECT_EQ(files.reads["portuguese.plist"], 1);
}

// Asks twice for the same missing key, then for a present one, to show that a miss changes nothing
// for later lookups.
TEST_F(LocManagerTest, AMissingKeyReadsEmpty) {
    choose(1);
    platform::LocManager* loc = platform::LocManager::GetInstance();
    EXPECT_EQ(loc->GetString("noSuchKey"), "");
    EXPECT_EQ(loc->GetString("noSuchKey"), "");
    EXPECT_EQ(loc->GetString("lblYes"), "yes-english");
}

TEST_F(LocManagerTest, AMissingOrBrokenLanguageFileFallsBackToEnglish) {
    struct Case {
        const char* name;
        const char* contents;  // nullptr: the file is absent
    };
    const Case cases[] = {
        {"absent", nullptr},
        {"malformed", "<plist><dict><key>titleStats</key><string>x</dict>"},
        {"empty dictionary", "<plist><dict/></plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LocManager::DestroyInstance();
        // Local to one row. The instance is therefore destroyed and the fixture's files are bound
        // again before the row ends, or the manager would keep a pointer to a dead object.
        CountingFiles broken;
        broken.files.add("english.plist", plist("english"));
        if (c.contents != nullptr) {
            broken.files.add("italian.plist", c.contents);
        }
        platform::LocManager::bindState(&store, &broken);
        choose(5);
        platform::LocManager* loc = platform::LocManager::GetInstance();
        EXPECT_EQ(loc->GetString("titleStats"), "english");
        // The broken choice is remembered: no new attempt at every lookup.
        platform::LocManager::GetInstance();
        // Two GetInstance calls have led to one attempt on each file, in the absent row as well.
        EXPECT_EQ(broken.reads["italian.plist"], 1);
        EXPECT_EQ(broken.reads["english.plist"], 1);
        platform::LocManager::DestroyInstance();
        platform::LocManager::bindState(&store, &files);
    }
}

TEST_F(LocManagerTest, DestroyInstanceBuildsAFreshTable) {
    choose(3);
    platform::LocManager::GetInstance();
    platform::LocManager::DestroyInstance();
    EXPECT_EQ(platform::LocManager::GetInstance()->GetString("titleStats"), "german");
    // Two reads for one unchanged choice: destroying the instance discards the loaded table as
    // well.
    EXPECT_EQ(files.reads["german.plist"], 2);
}

// An integer reads as its digits and a boolean as its word, while a container such as an array has
// no text and reads empty.
TEST_F(LocManagerTest, NonTextValuesReadAsTheirText) {
    files.files.add("english.plist",
                    "<plist><dict><key>n</key><integer>42</integer>"
                    "<key>t</key><true/><key>a</key><array/></dict></plist>");
    choose(1);
    platform::LocManager* loc = platform::LocManager::GetInstance();
    EXPECT_EQ(loc->GetString("n"), "42");
    EXPECT_EQ(loc->GetString("t"), "true");
    EXPECT_EQ(loc->GetString("a"), "");
}

TEST_F(LocManagerTest, BindingNewSourcesReplacesTheTable) {
    choose(2);
    EXPECT_EQ(platform::LocManager::GetInstance()->GetString("titleStats"), "french");
    engine::MemorySettingsStore other;
    other.setIntegerForKey(core::Keys::KEY_SELECTED_LANGUAGE, 5);
    // No DestroyInstance here: binding alone must make the next lookup use the other store, where
    // 5 is Italian.
    platform::LocManager::bindState(&other, &files);
    EXPECT_EQ(platform::LocManager::GetInstance()->GetString("titleStats"), "italian");
    // The other store dies when this body ends, before TearDown runs, so the fixture's store is
    // bound again first.
    platform::LocManager::bindState(&store, &files);
}

// With no file source there is nothing to load, even though the device asks for German. This test
// has no fixture, so it restores the static state itself.
TEST(LocManagerUnbound, AnswersEmptyTextsInsteadOfFailing) {
    platform::LocManager::bindState(nullptr, nullptr);
    platform::LocManager::setDeviceLanguageSource([] { return std::string("de"); });
    EXPECT_EQ(platform::LocManager::GetInstance()->GetString("titleStats"), "");
    platform::LocManager::DestroyInstance();
    platform::LocManager::setDeviceLanguageSource({});
}

// The language is what stands before the first underscore, hyphen, dot or at sign, in lower case:
// "it_IT@euro" gives "it". "C" is treated like any other name and gives "c".
TEST(DeviceLanguage, LocaleTextsGiveTheirLanguage) {
    struct Case {
        const char* locale;
        const char* language;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "de"}, {"pt-BR", "pt"}, {"FR", "fr"}, {"it_IT@euro", "it"},
        {"es.UTF-8", "es"},    {"C", "c"},      {"", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(platform::languageOfLocale(c.locale), c.language) << c.locale;
    }
}

// LC_ALL comes before LC_MESSAGES, and that before LANG. An empty value counts as not set, but "C"
// is a value: in the last row it wins over German in LANG.
TEST(DeviceLanguage, FollowsTheLocaleVariablesInTheirOrder) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
    };
    const Case cases[] = {
        {"it_IT.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "it"},
        {"", "fr_FR.UTF-8", "de_DE.UTF-8", "fr"},
        {"", "", "de_DE.UTF-8", "de"},
        {"C", "", "de_DE.UTF-8", "c"},
    };
    // Keeps a value from the surrounding environment out, so that just the three variables in the
    // table vary.
    unsetenv("LANGUAGE");
    for (const Case& c : cases) {
        // The final 1 overwrites an existing value; without it each row would keep the variables
        // of the first.
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LC_MESSAGES", c.lcMessages, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(platform::deviceLanguageCode(), c.language)
            << c.lcAll << " / " << c.lcMessages << " / " << c.lang;
    }
}

}  // namespace
