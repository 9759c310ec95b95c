/*
 * Drives the settings dialog as a player would, by tapping its named buttons, and compares what it
 * shows with the stored preferences, the in-memory settings and the links it opens. A test writes
 * storage first, then opens the dialog, which creates the settings component if none exists yet.
 * The last two tests need no dialog: they check the link opener's rules and the configuration
 * loader's error for a link that is not https. The link launcher and the log switch are
 * process-wide and are put back afterwards.
 */
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/PreferenceStore.h"
#include "engine/services/LinkOpener.h"
#include "persistence/Storage.h"
#include "screens/SettingsDialog.h"
#include "startup/BrelokConstants.h"
#include "startup/GameSettings.h"
#include "support/MetaFixture.h"

namespace {

using game::GameSettings;
using game::SettingsDialog;
using game::Storage;

// The settings dialog over a scene with its in-memory switches; links go to a
// recorder instead of a browser.
class SettingsTest : public test::MetaFixture {
protected:
    void SetUp() override {
        // The base fixture sets up first, and in tear-down it goes last, after this class has
        // undone its own changes.
        MetaFixture::SetUp();
        engine::LinkOpener::SetLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The recorder captures this fixture by pointer, so it has to be removed before the
        // fixture is destroyed.
        engine::LinkOpener::ResetLauncher();
        // The developer toggle switches the log on and off, so a test that stops half-way could
        // leave it off for the next one.
        engine::Log::SetEnabled(true);
        MetaFixture::TearDown();
    }
    GameSettings* MakeSettings() {
        engine::Object* o = world.CreateObject("GameSettings");
        auto* s = o->AddComponent<GameSettings>();
        // One frame lets the new component get going before the test uses it.
        Step();
        return s;
    }
    // Uses the settings component that exists, or makes one. Stored values must be written before
    // this call if the dialog is to show them.
    SettingsDialog* Open() {
        GameSettings* s = GameSettings::Instance();
        if (s == nullptr) s = MakeSettings();
        s->OpenSettingsDialog();
        Seconds(2.5f); // every item has risen into place
        auto found = world.FindObjectsOfType<SettingsDialog>(false);
        // Not a fatal check, since those need a function that returns void; the next line
        // therefore has to cope with an empty result.
        EXPECT_EQ(found.size(), 1u);
        dialog = found.empty() ? nullptr : found[0];
        return dialog.Get();
    }
    // A tap, then a pause longer than the buttons' double-tap guard.
    void Tap(const char* name) {
        Click(Find(dialog->GetObject(), name));
        Seconds(0.25f);
    }

    std::vector<std::string> opened;
    engine::Ref<SettingsDialog> dialog;
};

// Each icon's opacity mirrors its switch: 0.2 when off, 1 when on. One is stored off and the other
// on, so a mix-up between the two rows would show.
TEST_F(SettingsTest, OpeningShowsTheStoredSwitchesWithAnOffIconAtOneFifth) {
    Storage::SoundEnabled.SetValue(false);
    Storage::VibrationEnabled.SetValue(true);
    Open();
    EXPECT_FLOAT_EQ(dialog->soundIcon->color.a, 0.2f);
    EXPECT_FLOAT_EQ(dialog->vibrationIcon->color.a, 1.0f);
    EXPECT_FALSE(dialog->soundSwitch->IsOn());
    EXPECT_TRUE(dialog->vibrationSwitch->IsOn());
}

TEST_F(SettingsTest, EveryTapKeepsTheStoredAndTheInMemorySwitchesEqual) {
    Open();
    GameSettings* s = GameSettings::Instance();
    // Each row pairs the button's name with a reader of the stored value and a pointer to the
    // matching in-memory member, so one loop covers both switches.
    const struct {
        const char* row;
        bool (*stored)();
        bool GameSettings::*memory;
    } switches[] = {{"SoundRow", [] { return Storage::SoundEnabled.Value(); }, &GameSettings::SoundEnabled},
                    {"VibrationRow", [] { return Storage::VibrationEnabled.Value(); }, &GameSettings::VibrationEnabled}};
    for (const auto& sw : switches) {
        // The starting value is read instead of assumed. If it is true, the first tap must give
        // false and the second true again.
        const bool first = s->*sw.memory;
        for (int tap = 1; tap <= 2; ++tap) {
            Tap(sw.row);
            const bool expected = tap % 2 == 1 ? !first : first;
            EXPECT_EQ(s->*sw.memory, expected) << sw.row << " tap " << tap;
            EXPECT_EQ(sw.stored(), expected) << sw.row << " tap " << tap;
        }
    }
}

// The key starts out absent and counts as 0, so three taps give 1, 0, 1. After each tap the
// preference, the message shown and the log switch must agree.
TEST_F(SettingsTest, TheDeveloperToggleAlternatesAndSaysSo) {
    Open();
    engine::PreferenceStore& store = engine::Prefs::Store();
    for (const int expected : {1, 0, 1}) {
        Tap("VersionButton");
        EXPECT_EQ(store.GetInt(game::PrefKeys::DeveloperModeForcedByUserKey, 0), expected);
        EXPECT_EQ(Message(), "DeveloperModeForced set to " + std::to_string(expected));
        EXPECT_EQ(engine::Log::Enabled(), expected == 1) << "the log follows the forced developer mode";
    }
}

TEST_F(SettingsTest, NothingIsDimmedBehindItAndTheBackgroundTakesNoTouch) {
    Open();
    // Extra time beyond the opening, so that a slow fade of the background would have become
    // visible.
    Seconds(1.0f);
    game::DialogMgr* mgr = game::DialogMgr::Instance();
    engine::ui::Image* background = mgr->dialogBackground->background.Get();
    EXPECT_NEAR(background->color.a, 0.0f, 1e-4f);
    EXPECT_FALSE(background->raycastTarget);
    // Even without dimming, the dialog is still the one the manager holds as current.
    EXPECT_EQ(mgr->currentDialog.Get(), dialog.Get());
}

// Opens the dialog by hand, because Open() waits 2.5 s, by which time the animation is over. After
// 0.15 s the first item is growing while the second is still at scale 0; three seconds later all
// are at full size.
TEST_F(SettingsTest, TheItemsRiseIntoPlaceOneAfterAnother) {
    GameSettings* s = MakeSettings();
    s->OpenSettingsDialog();
    Step();
    auto found = world.FindObjectsOfType<SettingsDialog>(false);
    ASSERT_EQ(found.size(), 1u);
    const auto& items = found[0]->objectsToScale;
    // A fatal check, since the items are used by index below.
    ASSERT_GE(items.size(), 3u);
    Seconds(0.15f);
    EXPECT_GT(items[0]->transform()->LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(items[1]->transform()->LocalScale().x, 0.0f);
    Seconds(3.0f);
    for (const auto& item : items) EXPECT_NEAR(item->transform()->LocalScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(items[0]->transform()->LocalPosition().y, 400.0f, 0.5f) << "back where the template put it";
}

TEST_F(SettingsTest, TheLinksComeFromTheConfiguration) {
    game::Const::LinksRecord links;
    links.socialFirst = "https://first.example.org/us";
    links.socialSecond = "https://second.example.org/us";
    game::BrelokConstants::Configure(links);
    Open();
    // GameSettings took the configuration's links when it woke.
    EXPECT_EQ(game::BrelokConstants::SOCIAL_URL_1, game::Const::Links().socialFirst);
    // Waking the settings replaced the test's links with those of the loaded configuration, as the
    // check above shows, so they are set again before the buttons are tapped.
    game::BrelokConstants::Configure(links);
    Tap("LikeUsButton");
    Tap("FollowUsButton");
    Tap("MoreGamesButton");
    // The first two addresses are the test's own; the third is the download link of the loaded
    // configuration.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://first.example.org/us", "https://second.example.org/us",
                                                game::Const::Links().download}));
}

// The match is strict: an upper-case scheme or a leading space is enough for a refusal, as is an
// empty string. The launcher's list holds just the one accepted link, so refused ones did not
// reach it.
TEST(LinkOpenerTest, RefusesAnythingButAPlainHttpsLink) {
    std::vector<std::string> launched;
    engine::LinkOpener::SetLauncher([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    const struct {
        const char* url;
        bool opens;
    } cases[] = {{"https://example.com/page?a=1", true},
                 {"http://example.com", false},
                 {"HTTPS://example.com", false},
                 {"javascript:alert(1)", false},
                 {"file:///etc/passwd", false},
                 {"https://", false},
                 {"https://example.com/a b", false},
                 {"https://example.com/\n--new-window", false},
                 {" https://example.com", false},
                 {"", false}};
    for (const auto& c : cases) EXPECT_EQ(engine::LinkOpener::Open(c.url), c.opens) << c.url;
    EXPECT_EQ(launched, (std::vector<std::string>{"https://example.com/page?a=1"}));
    engine::LinkOpener::ResetLauncher();
}

TEST(LinkConfigTest, ALinkThatIsNotHttpsIsAConfigurationError) {
    engine::World world;
    // Starts from the game's own configuration file and changes a single value, so an error can be
    // put down to that value. The file has to exist and parse, otherwise the test ends in an
    // exception.
    std::ifstream in(game::Const::DefaultPath());
    nlohmann::json doc = nlohmann::json::parse(in);
    doc["Links"]["socialFirst"] = "http://example.com";
    std::string error;
    // A bad link fails the whole load: the result is null, and the message names the field by its
    // path and mentions the scheme it needs.
    EXPECT_EQ(game::Const::LoadJson(doc, "const.json", &error, &world), nullptr);
    EXPECT_NE(error.find("Links.socialFirst"), std::string::npos) << error;
    EXPECT_NE(error.find("https"), std::string::npos) << error;
}

} // namespace
