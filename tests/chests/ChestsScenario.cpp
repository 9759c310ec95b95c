#include <string>

#include <gtest/gtest.h>

#include "support/MetaScenario.h"

namespace {

// A save with three keys banked: the won level's dialog (the developer key W) is
// played through to its end, the next level loads, the chest round opens on the
// main screen with the saved keys spent, and three scripted taps open three chests.
TEST(ChestsScenario, ThreeBankedKeysOpenTheChestRoundAfterTheNextLevelLoads) {
    const nlohmann::json dump = test::PlaySaved(
        "chests", std::string(HD_CHESTS_SCRIPT_DIR) + "/bank_and_open.json",
        [](engine::PreferenceStore& s) { s.SetInt("keys", 3); },
        {"--developer", "--platform", "desktop", "--level-total", "3", "--frames", "1680"});
    ASSERT_TRUE(dump.contains("chests"));
    EXPECT_EQ(dump["levelCompleted"]["keys"]["chestsArmed"], true);
    EXPECT_EQ(dump["dialogs"]["currentDialog"], "ChestsDialog");
    const nlohmann::json& chests = dump["chests"];
    ASSERT_EQ(chests["results"].size(), 3u) << chests.dump();
    EXPECT_EQ(chests["keysLeft"], 0);
    EXPECT_EQ(chests["offerShown"], true) << "the extra keys are offered once the three are spent";
    EXPECT_EQ(dump["saved"]["keys"], 0) << "opening the round spends the banked keys";
    long long won = 0;
    for (const auto& r : chests["results"])
        if (r.contains("gems")) won += r["gems"].get<long long>();
    // 200 gems from the level, then the chests' gems.
    EXPECT_EQ(std::stoll(dump["saved"]["currency_main"].get<std::string>()), 200 + won);
}

} // namespace
