/*
 * Builds the settings gear and the quest manager's object for a scene, and registers the JSON
 * sections that report quests and chests. The builders do their work at once, while the section
 * callbacks read the quest and chest state when they are called. The chest section also searches
 * the current world for a dialog on screen.
 */
#include "content/MetaScreens.h"

#include <nlohmann/json.hpp>

#include "content/MetaWidgets.h"
#include "engine/app/Dump.h"
#include "engine/core/Object.h"
#include "screens/ChestButton.h"
#include "screens/ChestsDialog.h"
#include "screens/QuestManager.h"
#include "startup/GameSettings.h"

namespace game::content {

using namespace engine::ui;
using namespace meta;

namespace {
constexpr glm::vec4 kGearColor{0.16f, 0.2f, 0.38f, 0.85f};
} // namespace

void BuildSettingsButton(engine::World& /*w*/, engine::Object* beforeBattleUI) {
    EnsureIcons();
    ButtonBase* gear = Button(beforeBattleUI->transform(), "SettingsButton", "", kGearColor, {130, 130}, {95, -95}, 0, "Circle");
    Image* bg = gear->GetComponent<Image>();
    bg->type = Image::Type::Simple;
    RectTransform* r = bg->Rect();
    r->SetAnchors({0, 1}, {0, 1});
    // Given again now that the anchors are the top-left corner, so it counts from there: with a
    // centred pivot the 130-wide button keeps 95 - 65 = 30 units from both edges.
    r->SetAnchoredPosition({95, -95});
    Picture(gear->transform(), "Gear", "Gear", kWhite, {92, 92});
    gear->GetComponent<ButtonBaseEventTrigger>()->Add(EventTriggerType::PointerUp, [](PointerEventData&) {
        // Looked up at the tap, not at build time, so the settings object may be created later;
        // without one the tap does nothing.
        if (GameSettings* settings = GameSettings::Instance()) settings->OpenSettingsDialog();
    });
}

void BuildQuestManager(engine::World& w) {
    engine::Object* o = w.CreateObject("QuestManager");
    o->SetActive(false);
    o->AddComponent<QuestManager>();
    o->SetActive(true);
}

void AddMetaDumpSections() {
    engine::Dump::AddSection("quests", [] {
        nlohmann::json list = nlohmann::json::array();
        for (QuestManager::Quest& q : QuestManager::quests()) {
            const bool active = q.IsActive.Value(), completed = q.Completed.Value(), claimed = q.RewardClaimed.Value();
            // The tests run in order: inactive hides the other flags, and claimed counts only
            // together with completed. An active quest with claimed set but completed unset
            // reports "running".
            const char* state = !active ? "inactive" : claimed && completed ? "claimed" : completed ? "completed" : "running";
            list.push_back({{"kind", std::string(EnumName(q.questType))},
                            {"description", q.Description.Value()},
                            {"progress", q.CollectedAmount.Value()},
                            {"required", q.RequiredAmount.Value()},
                            {"reward", q.RewardAmount.Value()},
                            {"state", state}});
        }
        return nlohmann::json{{"quests", list},
                              {"previousGenerationDay", QuestManager::PreviousQuestGenerationDay.Value()},
                              {"recentlyCompleted", QuestManager::QuestRecentlyCompleted}};
    });
    engine::Dump::AddSection("chests", [] {
        nlohmann::json results = nlohmann::json::array();
        // A skin id of 0 or more marks a skin, so id 0 is valid; a negative id means the result is
        // gems.
        for (const ChestsDialog::Result& r : ChestsDialog::Results())
            results.push_back(r.skinId >= 0 ? nlohmann::json{{"skin", r.skinId}} : nlohmann::json{{"gems", r.gems}});
        nlohmann::json j{{"results", results}};
        // The round on screen, if one is.
        const auto dialogs = engine::World::Current() != nullptr
                                 ? engine::World::Current()->FindObjectsOfType<ChestsDialog>(false)
                                 : std::vector<ChestsDialog*>{};
        // Without a dialog the four round keys are left out of the JSON rather than written as
        // defaults, so a reader has to test for them.
        if (!dialogs.empty()) {
            const ChestsDialog* d = dialogs.front();
            j["keysLeft"] = d->KeysLeft;
            j["buyMoreKeysUsed"] = d->BuyMoreKeysUsed;
            j["offerShown"] = d->buyMoreKeysButton && d->buyMoreKeysButton->ActiveSelf();
            j["declineShown"] = d->buyMoreKeysNoThanksButton && d->buyMoreKeysNoThanksButton->ActiveSelf();
        }
        return j;
    });
}

} // namespace game::content
