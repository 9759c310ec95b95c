/*
 * Follows a nickname from the save to the rankings board and from the input field back to the
 * save. Initialize puts the saved name on the player's row, so a test that needs a certain name
 * stores it before that call. Typed text goes in as queued input, with the field activated a frame
 * earlier, and reaches the save when Return ends the editing.
 */
#include <string>

#include "content/EndScreens.h"
#include "engine/input/Input.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIBuild.h"
#include "game/GameFixture.h"
#include "persistence/Storage.h"
#include "screens/WorldRankingsPanel.h"

namespace {

using game::Storage;

// The player's row of the rankings board and its nickname field.
class NicknameTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::ui::Canvas* canvas = engine::ui::CreateCanvas(*world_, "Canvas");
        board_ = game::content::BuildWorldRankingsBoard(canvas->transform(), {960, 1300}, {0, 0});
        Frames(1);
    }
    engine::ui::InputField& Field() const { return *board_->playerNicknameInputField; }
    engine::ui::Text& Label() const { return *board_->playerEntry->nicknameText; }
    void Type(const std::string& utf8) {
        engine::Input::QueueText(utf8);
        Frames(1);
    }
    void PressReturn() {
        engine::Input::QueueKey(engine::Key::Return, true);
        Frames(1);
        engine::Input::QueueKey(engine::Key::Return, false);
        Frames(1);
    }
    game::WorldRankingsPanel* board_ = nullptr;
};

// The two strings differ where the bytes cannot be shown as they stand: a line break and invalid
// UTF-8 get visible substitutes in the label.
struct Shown {
    const char* name;
    std::string stored; // bytes in the save
    std::string label;  // what the row's label holds
};

void PrintTo(const Shown& s, std::ostream* os) { *os << s.name; }

class NicknameShown : public NicknameTest, public ::testing::WithParamInterface<Shown> {};

// Whatever a saved name holds, the row shows it as text: no markup, one line, and
// the save keeps its bytes until the player edits it.
TEST_P(NicknameShown, ASavedNameShowsAsTypedAndKeepsItsBytes) {
    const Shown& s = GetParam();
    Storage::PlayerNickname.Set(s.stored);
    board_->Initialize(30);
    Frames(1);
    EXPECT_FALSE(Label().richText);
    EXPECT_EQ(Label().text, s.label);
    // Had tags been parsed, the ClosingTag case would come out here as just Al.
    EXPECT_EQ(engine::ui::PlainText(Label().Runs()), s.label) << "no tag was taken as markup";
    Frames(1);
    EXPECT_EQ(Label().LineCount(), 1);

    // Opening and closing the field without typing stores the very same bytes.
    Field().ActivateInputField();
    Frames(1);
    PressReturn();
    // For BadBytes this means the three stored bytes and not the label's seven: the substitutes
    // must not leak into the save.
    EXPECT_EQ(Storage::PlayerNickname.Value(), s.stored);
}

// The lambda's names must be unique and made of letters, digits or underscores. In LineBreak the
// literal is split before Bob because B is a hex digit and would otherwise join the escape.
// BadBytes expects one U+FFFD for each bad byte.
INSTANTIATE_TEST_SUITE_P(
    , NicknameShown,
    ::testing::Values(Shown{"Plain", "Skyler", "Skyler"},
                      Shown{"ColourTag", "<color=#ff0000>x", "<color=#ff0000>x"},
                      Shown{"ClosingTag", "</color>Al", "</color>Al"},
                      Shown{"LineBreak", "Ann\nBob", "Ann\xE2\x86\xB5" "Bob"},
                      Shown{"BadBytes", "A\xFF\xC3", "A\xEF\xBF\xBD\xEF\xBF\xBD"},
                      Shown{"Emoji", "Zo\xF0\x9F\x8E\x88", "Zo\xF0\x9F\x8E\x88"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NicknameTest, TypingStopsAtSixteenCharactersWithoutSplittingOne) {
    Storage::PlayerNickname.Set("");
    board_->Initialize(30);
    Field().ActivateInputField();
    Frames(1);
    // The sixteen characters kept take 20 bytes, since four of them (Ä, Ü, Ö, Ü) need two; a limit
    // counted in bytes would stop sooner.
    Type("Ärger-Über-Öl-Ünë"); // 17 characters, most of them two bytes
    Type("\xE2\x82\xAC");      // and a three-byte one past the limit
    PressReturn();
    const std::string stored = Storage::PlayerNickname.Value();
    EXPECT_EQ(engine::ui::Utf8Length(stored), 16u);
    EXPECT_EQ(stored, "Ärger-Über-Öl-Ün");
    for (std::uint32_t cp : engine::ui::DecodeUtf8(stored)) EXPECT_NE(cp, 0xFFFDu) << "no character was cut in half";
}

TEST_F(NicknameTest, ATypedNameIsStoredWhenEditingEndsAndShownOnTheNextBoard) {
    board_->Initialize(30);
    Field().ActivateInputField();
    Frames(1);
    // Three presses remove the three letters of the default name YOU, each with its own release so
    // that it counts as a fresh press.
    for (int i = 0; i < 3; ++i) {
        engine::Input::QueueKey(engine::Key::Backspace, true);
        Frames(1);
        engine::Input::QueueKey(engine::Key::Backspace, false);
        Frames(1);
    }
    Type("<b>Max</b>");
    EXPECT_EQ(Storage::PlayerNickname.Value(), "YOU") << "nothing is stored while typing";
    PressReturn();
    EXPECT_EQ(Storage::PlayerNickname.Value(), "<b>Max</b>");

    // A second board has a label of its own, so the name it shows must have come from the save.
    engine::ui::Canvas* canvas = engine::ui::CreateCanvas(*world_, "Canvas2");
    game::WorldRankingsPanel* next = game::content::BuildWorldRankingsBoard(canvas->transform(), {960, 1300}, {0, 0});
    next->Initialize(10);
    Frames(1);
    EXPECT_EQ(next->playerEntry->nicknameText->text, "<b>Max</b>");
}

TEST_F(NicknameTest, GeneratedNamesOnOtherRowsAreShownLiterallyToo) {
    game::WorldRankingsEntry* row = board_->entries.front().Get();
    row->ApplyData({12, 40, "<color=#00ff00>Eve</color>"});
    EXPECT_FALSE(row->nicknameText->richText);
    EXPECT_EQ(engine::ui::PlainText(row->nicknameText->Runs()), "<color=#00ff00>Eve</color>");
}

} // namespace
