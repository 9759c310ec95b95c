/*
 * Drives sliders, toggles, a pager and a text field as a user would, with queued touches, keys and
 * text, and checks both the widgets' state and what their listeners heard. Each input helper steps
 * the world, because queued input is delivered by a step. The screen is 1080 x 1920, where one
 * canvas unit is one pixel, so touch positions can be worked out from widget sizes. Listeners
 * append to lists, which makes a missing or repeated report visible.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace uitest {
namespace {

using SliderTest = UiFixture;

TEST_F(SliderTest, ValuesAreClampedAndRoundedAndReportedOnce) {
    Slider* s = CreateSlider(root, "S", {600, 40}, {0, 0}, 0, 10, 5);
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    struct Case {
        float set;
        bool whole;
        float expect;
    } cases[] = {{-5, false, 0}, {15, false, 10}, {3.25f, false, 3.25f}, {3.6f, true, 4}, {4.4f, true, 4}, {10.0f, true, 10}};
    for (const Case& c : cases) {
        // Switching rounding on while 3.25 is shown must not send a report of its own; the list
        // below holds no 3.
        s->wholeNumbers = c.whole;
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->Value(), c.expect) << c.set;
    }
    // 4.4 rounds to the 4 already shown: no second report.
    EXPECT_EQ(seen, (std::vector<float>{0, 10, 3.25f, 4, 10}));
    // A narrower range re-clamps what is shown.
    s->maxValue = 6;
    EXPECT_FLOAT_EQ(s->Value(), 6);
    EXPECT_FLOAT_EQ(s->NormalizedValue(), 1);
    s->SetValueWithoutNotify(2);
    // Still five: neither the narrower range nor the silent setter may reach the listener.
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(SliderTest, PressingAndDraggingMovesTheValueAndTheFill) {
    Slider* s = CreateSlider(root, "S", {600, 40}, {0, 0}, 0, 100, 0);
    Down(centre + glm::vec2(150, 0)); // three quarters along
    EXPECT_NEAR(s->Value(), 75, 0.5f);
    Move(centre + glm::vec2(-300 + 60, 0));
    Move(centre + glm::vec2(-300 + 30, 0));
    EXPECT_NEAR(s->Value(), 5, 0.5f);
    Up(centre + glm::vec2(-300 + 30, 0));
    Step();
    EXPECT_NEAR(s->fillRect->AnchorMax().x, 0.05f, 0.01f);
    EXPECT_NEAR(s->fillRect->Width(), 30, 1);
}

TEST_F(SliderTest, TogglesFlipOnClickAndShowTheirMark) {
    Toggle* t = CreateToggle(root, "T", {100, 100}, {0, 0}, false);
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Step();
    EXPECT_FALSE(t->graphic->Enabled());
    Tap(centre);
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(t->graphic->Enabled());
    Tap(centre);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

class PagerTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        pager = CreatePager(root, "Pager", {1000, 800});
        for (int i = 0; i < 3; ++i) {
            // The 10 x 10 size is a throwaway: the pager is expected to stretch each page to its
            // own width of 1000.
            Image* page = Box("Page" + std::to_string(i), {10, 10}, {0, 0}, pager->content->transform());
            page->raycastTarget = false;
        }
        pager->onPageChanged.AddListener([this](int i) { pages.push_back(i); });
        Step();
    }
    // Moves in four equal parts, one frame each: -300 passes through -75, -150 and -225. The
    // finger lifts where the last move ended, so the page decision rests on the whole distance.
    void Swipe(float dx) {
        Down(centre);
        for (int i = 1; i <= 4; ++i) Move(centre + glm::vec2(dx * static_cast<float>(i) / 4, 0));
        Up(centre + glm::vec2(dx, 0));
    }
    // Two seconds of frames, for the snap movement to come to rest before positions are compared.
    void Settle() { Step(120); }
    HorizontalScrollSnap* pager = nullptr;
    std::vector<int> pages;
};

TEST_F(PagerTest, PagesSitSideBySideAtTheViewportsWidth) {
    EXPECT_EQ(pager->PageCount(), 3);
    EXPECT_EQ(pager->CurrentPage(), 0);
    RectTransform* p1 = RectOf(pager->content->transform()->GetChild(1)->GetObject());
    EXPECT_NEAR(p1->Width(), 1000, 1e-3f);
    EXPECT_NEAR(p1->WorldCenter().x, centre.x + 1000, 1e-2f);
}

// The report comes with the call, not with the end of the movement, so the list is checked before
// settling. Out-of-range indices are clamped first: 9 becomes 2, already current and therefore
// silent, and -3 becomes 0. Page 2 rests at -2 x 1000.
TEST_F(PagerTest, GoToScreenReportsTheNewIndexOnce) {
    pager->GoToScreen(2);
    pager->GoToScreen(2);
    pager->GoToScreen(9); // clamped to the last page, which it already is
    EXPECT_EQ(pages, (std::vector<int>{2}));
    Settle();
    EXPECT_TRUE(pager->IsSettled());
    EXPECT_NEAR(pager->content->AnchoredPosition().x, -2000, 0.5f);
    pager->GoToScreen(-3);
    EXPECT_EQ(pages, (std::vector<int>{2, 0}));
}

TEST_F(PagerTest, SwipesPastTheThresholdTurnThePageShortOnesSnapBack) {
    Swipe(-300); // 30 % of a page to the left: next page
    EXPECT_EQ(pages, (std::vector<int>{1}));
    Settle();
    EXPECT_NEAR(pager->content->AnchoredPosition().x, -1000, 0.5f);
    Swipe(-80); // 8 %: stays
    Settle();
    // A swipe that snaps back returns the content to -1000 without reporting the page it never
    // left.
    EXPECT_EQ(pages, (std::vector<int>{1}));
    EXPECT_NEAR(pager->content->AnchoredPosition().x, -1000, 0.5f);
    Swipe(400);
    EXPECT_EQ(pages, (std::vector<int>{1, 0}));
    Swipe(500); // nothing before the first page
    EXPECT_EQ(pages, (std::vector<int>{1, 0}));
}

// The button lies under the centre, where the swipe begins, so press and release must count as a
// drag and turn the page. The tap at the end shows that the button does answer a plain click.
TEST_F(PagerTest, ASwipeStartingOnAButtonDoesNotPressIt) {
    Button* b = CreateButton(pager->content->transform()->GetChild(0), "Buy", "BUY", glm::vec4(1), {400, 200});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    Step();
    Swipe(-300);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(pages, (std::vector<int>{1}));
    Settle();
    // With true the page is in place after a single step, so the tap can follow without settling.
    pager->GoToScreen(0, true);
    Step();
    Tap(centre);
    EXPECT_EQ(clicks, 1);
}

class InputFieldTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        field = CreateInputField(root, "Nickname", {600, 100}, {0, 0}, "Your name");
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
        Step();
    }
    void Type(const std::string& s) {
        Input::QueueText(s);
        Step();
    }
    // Key down and key up go into separate frames, so the field sees a full press and nothing
    // stays held for the next one.
    void Press(Key k) {
        Input::QueueKey(k, true);
        Step();
        Input::QueueKey(k, false);
        Step();
    }
    InputField* field = nullptr;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypingBackspaceAndReturnEditAndEndOnce) {
    // Nothing has focus yet, so this text must be dropped and not saved up for the tap that
    // follows.
    Type("ignored");
    EXPECT_EQ(field->GetText(), "");
    Tap(centre);
    EXPECT_TRUE(field->IsFocused());
    Type("Bobby");
    Press(Key::Backspace);
    EXPECT_EQ(field->GetText(), "Bobb");
    EXPECT_EQ(field->textComponent->text, "Bobb");
    EXPECT_FALSE(field->placeholder->Enabled());
    Press(Key::Return);
    EXPECT_FALSE(field->IsFocused());
    // One entry: Return ends the edit and reports it once, and the text typed afterwards finds no
    // focused field.
    EXPECT_EQ(ended, (std::vector<std::string>{"Bobb"}));
    Type("more");
    EXPECT_EQ(field->GetText(), "Bobb");
}

// Three two-byte characters fill six bytes but only three of the five places, so a and b still
// fit. SetText obeys the same limit as typing.
TEST_F(InputFieldTest, TheCharacterLimitCountsCharactersNotBytes) {
    field->characterLimit = 5;
    Tap(centre);
    Type("\xC3\xBC\xC3\xBC\xC3\xBC"
         "abcdef");
    EXPECT_EQ(field->GetText(), "\xC3\xBC\xC3\xBC\xC3\xBC"
                                "ab");
    field->SetText("0123456789");
    EXPECT_EQ(field->GetText(), "01234");
}

TEST_F(InputFieldTest, TypedTagsAreShownLiterally) {
    Tap(centre);
    Type("<color=#FF0000>x</color>");
    // Rich text is off on the field's label, so a typed tag cannot colour or hide part of the
    // text.
    EXPECT_FALSE(field->textComponent->richText);
    EXPECT_EQ(PlainText(field->textComponent->Runs()), "<color=#FF0000>x</color>");
}

// The stored text and the label differ on purpose: GetText returns the original bytes, line feed
// and stray byte included, while the label shows an arrow and a replacement character in their
// place.
TEST_F(InputFieldTest, TheTextKeepsItsBytesWhileTheLabelStaysOneLineOfPlainText) {
    field->characterLimit = 4;
    field->SetText("a\nb\xFF\xC3\xA9z");
    EXPECT_EQ(field->GetText(), "a\nb\xFF") << "cut after four characters, a stray byte counting as one";
    EXPECT_EQ(field->textComponent->text, "a\xE2\x86\xB5" "b\xEF\xBF\xBD");
    field->SetText("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(field->GetText(), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9") << "never half a character";
}

TEST_F(InputFieldTest, PressingElsewhereEndsEditingAndEscapeRestores) {
    field->SetText("Ann");
    Tap(centre);
    Type("ie");
    // The field covers x 240 to 840 and y 910 to 1010, so this point lies well outside it.
    Tap({50, 50});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Annie"}));
    Tap(centre);
    Type("xyz");
    // Escape goes back to the text held when this edit began, "Annie", not to the earlier "Ann".
    // It still ends the edit, so the listener hears the restored text a second time.
    Press(Key::Escape);
    EXPECT_EQ(field->GetText(), "Annie");
    EXPECT_EQ(ended, (std::vector<std::string>{"Annie", "Annie"}));
}

} // namespace
} // namespace uitest
