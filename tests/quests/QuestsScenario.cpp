/*
 * Plays a scripted session over a hand-written save and checks the JSON state that PlaySaved
 * returns for the quests, the saved currency and the dialogs.
 */
#include <string>

#include <gtest/gtest.h>

#include "support/MetaScenario.h"
#include "util/DateTime.h"

namespace {

// Today's quests were drawn earlier today and the gem quest is done: the quests
// button opens the dialog, the claim pays the reward, and the dialog closes.
TEST(QuestsScenario, AFinishedQuestIsClaimedFromTheQuestsDialog) {
    const nlohmann::json dump = test::PlaySaved(
        "quests", std::string(HD_QUESTS_SCRIPT_DIR) + "/claim.json",
        [](engine::PreferenceStore& s) {
            // The stored day must be today's, or the daily check would draw new quests over the
            // ones written below.
            s.SetInt("PreviousQuestGenerationDay", game::DateTime::Now().Day());
            const auto quest = [&](const std::string& kind, int have, int need, int reward, const std::string& text) {
                s.SetInt("quest_active_" + kind, 1);
                s.SetInt("quest_" + kind + "_collected_amount", have);
                s.SetInt("quest_" + kind + "_required_amount", need);
                // Completion follows from the amounts: 30 of 30 stores 1, 120 of 450 stores 0.
                s.SetInt("quest_" + kind + "_completed", have >= need ? 1 : 0);
                s.SetInt("quest_" + kind + "_reward_amount", reward);
                s.SetString("quest_" + kind + "_description", text);
            };
            quest("COLLECT_BALLOONS", 120, 450, 90, "Collect 450 Helium");
            quest("WIN_X_LEVELS", 1, 4, 100, "Win 4 levels");
            quest("COLLECT_X_GEMS", 30, 30, 120, "Collect 30 gems");
        },
        {"--platform", "android", "--level-total", "2", "--frames", "480"});
    ASSERT_TRUE(dump.contains("quests"));
    const nlohmann::json& quests = dump["quests"]["quests"];
    // The dump lists all four kinds, also the one this save has no keys for, which puts the gem
    // quest at index 3.
    ASSERT_EQ(quests.size(), 4u);
    EXPECT_EQ(quests[3]["kind"], "COLLECT_X_GEMS");
    EXPECT_EQ(quests[3]["state"], "claimed");
    EXPECT_EQ(quests[0]["state"], "running") << "the other quests run on";
    EXPECT_EQ(quests[0]["progress"], 120);
    // No currency is written to the save above, so 120 is the gem quest's reward alone.
    EXPECT_EQ(dump["saved"]["currency_main"], "120");
    EXPECT_EQ(dump["dialogs"]["AreThereActiveDialogs"], false);
}

} // namespace
