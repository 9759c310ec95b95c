#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/Dialogs.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "persistence/Const.h"
#include "services/AudioManager.h"
#include "services/VibrationMgr.h"
#include "ui/DialogMgr.h"
#include "ui/ScreenTextAnimation.h"

namespace test {

// A phone-sized screen with the game's dialog layer and its real dialog templates
// over an empty in-memory save, on a desktop (rewarded videos pay at once). Time
// moves only when the test steps the world.
class MetaFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        engine::Prefs::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Random::InitState(seed);
        engine::Application::isHeadless = true;
        engine::Application::platform() = engine::Platform::LinuxPlayer;
        engine::Screen::SetSize(1080, 1920);
        engine::Input::Reset();
        engine::Log::SetStderr(false);
        engine::Log::SetEnabled(true);
        engine::Log::SetCapture(true);
        engine::Log::ClearCaptured();
        game::AudioManager::ClearRequests();
        game::VibrationMgr::ClearRecorded();
        std::string error;
        ASSERT_NE(game::Const::Load(game::Const::DefaultPath(), &error, &world), nullptr) << error;
        game::content::RegisterDialogTemplates();
        game::content::BuildDialogLayer(world, 20);
        world.GetSystem<engine::ui::EventSystem>();
        Step();
    }
    void TearDown() override {
        for (engine::Object* o : world.RootObjects()) world.DestroyImmediate(o);
        engine::Input::Reset();
        engine::Log::SetCapture(false);
        engine::Prefs::Reset();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kDt);
    }
    void Seconds(float s) { Step(static_cast<int>(s / kDt + 0.5f)); }

    // A press and release through the widget event system, as a player's tap.
    void Click(engine::Object* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_NE(engine::ui::EventSystem::Current(), nullptr);
        ASSERT_TRUE(engine::ui::EventSystem::Current()->ScriptClick(*o)) << o->name << " is not clickable";
        Step(2);
    }
    // The first object of that name under root (depth first), or nullptr.
    static engine::Object* Find(engine::Object* root, const std::string& name) {
        if (root == nullptr) return nullptr;
        if (root->name == name) return root;
        for (engine::Transform* c : root->transform()->Children())
            if (engine::Object* hit = Find(c->GetObject(), name)) return hit;
        return nullptr;
    }
    // The message line's text while it shows, else empty.
    static std::string Message() {
        const game::ScreenTextAnimation* line = game::ScreenTextAnimation::Instance();
        if (line == nullptr || !line->messageText || !line->GetObject()->ActiveInHierarchy()) return "";
        return line->messageText->text;
    }
    static bool Shown(const engine::Ref<engine::Object>& o) { return o && o->ActiveInHierarchy(); }

    std::uint64_t seed = 7;
    engine::World world;
};

} // namespace test
