/*
 * Common ground for the dialog tests: a world with a dialog layer, a dialog that records its
 * hooks, and helpers that create, show and tap dialogs. UseLook registers a template under the
 * asset name of TestDialog; Make creates a dialog from it through DialogMgr, and Show also
 * requests that it be shown. Dialogs made this way write into one hooks list, so the order of
 * events across several dialogs can be compared. Time and input advance when a test steps the
 * world.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Dialogs.h"
#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UIBuild.h"
#include "persistence/Const.h"
#include "ui/ButtonBase.h"
#include "ui/DialogMgr.h"

namespace dialogtest {

using namespace engine;
using namespace engine::ui;
using game::BaseDialog;
using game::DialogAnimationType;
using game::DialogMgr;

// What a test dialog is made of: the template's animation and the overrides the
// game's dialogs use.
struct DialogLook {
    DialogAnimationType type = DialogAnimationType::FADE;
    float inTime = 0.2f;
    float outTime = 0.2f;
    bool hidesOnBack = false;
};

// A dialog that writes "<name>:<hook>" for every hook it runs and has one button in
// its middle whose clicks it counts.
class TestDialog : public Behaviour<TestDialog, BaseDialog> {
public:
    static constexpr const char* kTemplateName = "TestDialog";
    // Set by the template after AddComponent. The overrides below read it when they are called, so
    // a test can also change it on a living dialog.
    DialogLook look;
    bool background = true;
    // Not owned; while it is null, hooks are not recorded.
    std::vector<std::string>* log = nullptr;
    int clicks = 0;

    void Click() { ++clicks; }
    bool ShowDialogBackground() const override { return background; }
    bool HidesOnBackClicked() const override { return look.hidesOnBack; }
    using BaseDialog::inSequence;

protected:
    DialogAnimationType GetAnimationType() const override { return look.type; }
    float AnimationInTime() const override { return look.inTime; }
    float AnimationOutTime() const override { return look.outTime; }
    void OnShow() override { Note("OnShow"); }
    void OnHide() override { Note("OnHide"); }
    void InAnimationStarted() override {
        // The base runs first, so lines it causes come before this one.
        BaseDialog::InAnimationStarted();
        Note("InStarted");
    }
    void InAnimationEnded() override {
        BaseDialog::InAnimationEnded();
        Note("InEnded");
    }
    void OutAnimationStarted() override {
        BaseDialog::OutAnimationStarted();
        Note("OutStarted");
    }
    void OutAnimationEnded() override {
        // Written ahead of the base call, so whatever the base sets off at the end of the
        // animation is logged after this line.
        Note("OutEnded");
        BaseDialog::OutAnimationEnded();
    }

private:
    void Note(const char* hook) {
        // The name is read at the time of the call, so a renamed dialog logs under its new name
        // from then on.
        if (log != nullptr) log->push_back(GetObject()->name + ":" + hook);
    }
};

// A dialog class that the configuration does not list.
class UnlistedDialog : public Behaviour<UnlistedDialog, BaseDialog> {
public:
    static constexpr const char* kTemplateName = "UnlistedDialog";
};

// A phone-sized screen with a dialog layer, the configuration listing TestDialog,
// and pointers delivered by stepping the world.
class DialogFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        Screen::SetSize(1080, 1920);
        Input::Reset();
        Log::SetStderr(false);
        Log::SetEnabled(true);
        Log::SetCapture(true);
        Log::ClearCaptured();
        std::string error;
        game::Const* config = game::Const::Load(game::Const::DefaultPath(), &error, &world);
        // A fatal failure here ends SetUp, and the test body is then skipped; TearDown still runs
        // and therefore does not touch mgr.
        ASSERT_NE(config, nullptr) << error;
        // Replaces the loaded list, so the tests do not depend on the dialogs named in the game's
        // configuration.
        config->dialogs.dialogs = {"TestDialog", "SampleDialog"};
        UseLook({});
        game::content::BuildDialogLayer(world, 20);
        mgr = DialogMgr::Instance();
        ASSERT_NE(mgr, nullptr);
        Step();
    }
    void TearDown() override {
        // hooks is declared after world and so is destroyed before it. Removing the objects here
        // lets their last hooks write while the list still exists.
        for (Object* o : world.RootObjects()) world.DestroyImmediate(o);
        Input::Reset();
        Log::SetCapture(false);
    }

    // Dialogs created from now on look like this.
    void UseLook(DialogLook look) {
        // look is captured by value, so the caller's object may go away. The captured this ties
        // the template to the current fixture, and SetUp registers it anew for each test.
        Assets::Register("Dialogs/TestDialog", [this, look](Object& root) {
            auto* d = root.AddComponent<TestDialog>();
            d->look = look;
            d->log = &hooks;
            Object* button = CreateImage(root.transform(), "Button", "", glm::vec4(1.0f), {300, 150})->GetObject();
            button->AddComponent<game::ButtonBaseEventTrigger>()->Add(EventTriggerType::PointerUp, d, &TestDialog::Click);
            button->AddComponent<game::ButtonBase>()->gobToScale = button;
        });
    }
    TestDialog* Make(const std::string& name) {
        TestDialog* d = DialogMgr::Create<TestDialog>();
        // Renamed before a show is requested, so the show hooks carry the test's name. Make passes
        // on a null from Create.
        if (d != nullptr) d->GetObject()->name = name;
        return d;
    }
    TestDialog* Show(const std::string& name) {
        TestDialog* d = Make(name);
        // Needs a successful Create, since the result is used unchecked; a test that expects a
        // refusal should call Make.
        d->RequestShow();
        return d;
    }

    void Step(int frames = 1, float dt = kDt) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
    // Rounds to the nearest frame: 0.2 s at 1/60 s is 12 frames, even if the float division gives
    // slightly less than 12.
    void Seconds(float s, float dt = kDt) { Step(static_cast<int>(s / dt + 0.5f), dt); }
    // Press and release take one frame each, so a tap advances time by two frames. The default
    // point is the screen centre, where the dialog's button lies.
    void Tap(glm::vec2 p = {540, 960}) {
        Input::QueueTouchDown(0, p);
        Step();
        Input::QueueTouchUp(0, p);
        Step();
    }
    Image* Background() const { return mgr->dialogBackground->background.Get(); }
    // Checks the reference first, so a cleared one is not followed; an object already marked for
    // destruction counts as gone.
    bool Alive(const Ref<TestDialog>& d) const { return d && !d->GetObject()->IsDestroying(); }

    World world;
    DialogMgr* mgr = nullptr;
    std::vector<std::string> hooks;
};

} // namespace dialogtest
