#include <gtest/gtest.h>

#include "engine/app/Dump.h"
#include "engine/app/Script.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

TEST(Script, ReportsTheBadEventAndField) {
    struct Case {
        const char* text;
        const char* expected; // empty: valid
    };
    const Case cases[] = {
        {R"({"events":[{"frame":1,"type":"touch_down","x":0.5,"y":0.2},{"time":0.5,"type":"key_down","key":"Q"}]})", ""},
        {R"([{"frame":3,"type":"click","path":"HUD/Start"}])", ""},
        {R"({"events":[{"frame":0,"type":"quit"}]})", "event 0, field 'frame'"},
        {R"({"events":[{"type":"quit"}]})", "event 0, field 'frame'"},
        {R"({"events":[{"frame":1,"type":"jump"}]})", "field 'type'"},
        {R"({"events":[{"frame":1,"type":"quit"},{"frame":2,"type":"touch_down","x":1.5}]})", "event 1, field 'x'"},
        {R"({"events":[{"frame":1,"type":"key_down","key":"NotAKey"}]})", "field 'key'"},
        {R"({"events":[{"frame":1,"type":"click"}]})", "field 'path'"},
        {R"({"things":[]})", "expected an \"events\" array"},
        {R"({"events":[)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        ScriptPlayer p;
        std::string error;
        const bool ok = p.Parse(c.text, "run.json", &error);
        if (*c.expected == '\0') {
            EXPECT_TRUE(ok) << error;
        } else {
            EXPECT_FALSE(ok) << c.text;
            EXPECT_NE(error.find(c.expected), std::string::npos) << error;
            EXPECT_EQ(error.rfind("run.json", 0), 0u) << error;
        }
    }
}

TEST(Script, EventsFireWhenDueAndTurnIntoInput) {
    World w;
    w.GetSystem<InputSystem>();
    Input::Reset();
    Screen::SetSize(1000, 2000);
    ScriptPlayer p;
    std::string error;
    ASSERT_TRUE(p.Parse(R"({"events":[
        {"frame":2,"type":"touch_down","x":0.25,"y":0.75},
        {"time":0.05,"type":"touch_up","x":0.25,"y":0.75},
        {"frame":4,"type":"key_down","key":"W"},
        {"frame":5,"type":"quit"}]})",
                        "s.json", &error))
        << error;
    std::vector<std::string> seen;
    Application::quitRequested() = false;
    for (int frame = 1; frame <= 6 && !Application::quitRequested(); ++frame) {
        p.Feed(frame, Time::UnscaledTimeExact());
        w.Step(1.0f / 60.0f);
        std::string s = std::to_string(frame) + ":";
        if (Input::TouchCount() > 0) {
            const Touch t = Input::GetTouch(0);
            s += t.phase == TouchPhase::Began ? "began" : t.phase == TouchPhase::Ended ? "ended" : "held";
            EXPECT_EQ(t.position, glm::vec2(250, 1500));
        }
        if (Input::GetKeyDown(Key::W)) s += "W";
        seen.push_back(s);
    }
    // 0.05 s is reached after the third frame (3/60 s), so the release comes on the fourth.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:", "2:began", "3:held", "4:endedW", "5:"}));
    EXPECT_TRUE(Application::quitRequested());
    Application::quitRequested() = false;
    Screen::SetSize(1080, 1920);
}

TEST(Dump, SectionsAreCollectedByName) {
    Dump::AddSection("zz_test", [] { return nlohmann::json{{"answer", 42}}; });
    const nlohmann::json d = Dump::Collect();
    EXPECT_EQ(d["zz_test"]["answer"], 42);
    Dump::RemoveSection("zz_test");
    EXPECT_FALSE(Dump::Collect().contains("zz_test"));
}

TEST(Random, SameSeedSameStreamAndRangesHold) {
    Random::InitState(99);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) a.push_back(Random::Range(1234, 9423));
    Random::InitState(99);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(1234, 9423), a[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 10000; ++i) {
        const int v = Random::Range(0, 3);
        ASSERT_TRUE(v >= 0 && v < 3);
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_TRUE(f >= -1.0f && f <= 1.0f);
        ASSERT_LT(Random::Unit(), 1.0);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
}

} // namespace
