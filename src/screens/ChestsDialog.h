#pragma once
#include <array>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BaseDialog.h"

namespace game {

class ChestButton;

// The chest round: three keys open three of the chests, each a gem prize, one of
// them perhaps a helmet look; once the keys are spent a video buys three more, once.
class ChestsDialog : public engine::Behaviour<ChestsDialog, BaseDialog> {
public:
    static constexpr const char* kTemplateName = "ChestsDialog";
    static constexpr std::array<int, 6> GEMS_COUNTS{10, 30, 50, 100, 250, 500};
    static constexpr int kKeysPerRound = 3;
    static constexpr const char* kNoKeys = "You don't have keys!";

    std::vector<engine::Ref<engine::Object>> keys;
    engine::Ref<engine::ui::Image> skinImage;
    engine::Ref<engine::Object> skinPanel;
    engine::Ref<engine::ui::Text> diamondsCountText;
    engine::Ref<engine::Transform> diamondsAnimationTarget;
    engine::Ref<engine::Transform> chestButtonsParent;
    engine::Ref<engine::Object> buyMoreKeysButton;
    engine::Ref<engine::Object> buyMoreKeysNoThanksButton;
    bool BuyMoreKeysUsed = false;
    int KeysLeft = 0;
    // The round is on file (Storage::ChestRoundOpeningsLeft): each opening is counted there.
    bool RoundOnFile() const { return roundOnFile_; }

    // Called by the opener after DialogMgr::Create and before RequestShow.
    void Initialize();
    void OnChestButtonClicked(ChestButton* button);
    void SetKeyCount(int count);
    void RefreshKeysLeft() { SetKeyCount(KeysLeft); }
    void ShowBuyMoreKeysButtons();
    void BuyMoreKeysClicked();
    // The decline button: once the keys are spent it is the way out.
    void NoThanksClicked() { Hide(false); }

    const std::vector<engine::Ref<ChestButton>>& ChestButtons() const { return chestButtons; }
    bool BuyMoreKeysOfferRunning() const { return showButtonsSequence.IsActive() && showButtonsSequence.IsPlaying(); }

    // Every chest opened in this run, oldest first (the developer dump lists them).
    struct Result {
        int gems = 0;     // paid; 0 for the look prize
        int skinId = -1;  // the helmet look won, or -1
    };
    static std::vector<Result>& Results();

    // Timings, in seconds of real time.
    static constexpr float kOfferButtonAt = 0.5f;
    static constexpr float kOfferDeclineAt = 3.5f;
    static constexpr float kOfferScaleTime = 0.4f;
    static constexpr float kCloseDelay = 1.0f;
    static constexpr float kCounterDelay = 1.0f;
    static constexpr float kCounterTime = 0.8f;
    static constexpr float kGemBurstRadius = 200.0f;

protected:
    void InAnimationStarted() override;

private:
    bool roundOnFile_ = false;
    void GrantExtraKeys();
    void StartBalanceCounter(std::int64_t from, std::int64_t to);

    std::vector<engine::Ref<ChestButton>> chestButtons;
    engine::Sequence showButtonsSequence;
};

} // namespace game
