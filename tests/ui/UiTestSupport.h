#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UIBuild.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

// Writes every pointer event it receives as "name:Kind".
class PointerLog : public Behaviour<PointerLog>, public PointerHandler {
public:
    std::vector<std::string>* log = nullptr;
    std::string label;
    bool HandlesEvent(EventTriggerType k) const override {
        return k == EventTriggerType::PointerEnter || k == EventTriggerType::PointerExit || k == EventTriggerType::PointerDown ||
               k == EventTriggerType::PointerUp || k == EventTriggerType::PointerClick;
    }
    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }

private:
    void Note(const char* what) {
        if (log != nullptr) log->push_back(label + ":" + what);
    }
};

// A 1080 x 1920 screen with one overlay canvas; pointers are scripted through the
// input queue and delivered by stepping the world.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        Input::Reset();
        Log::SetStderr(false);
        canvas = CreateCanvas(world, "Canvas");
        root = canvas->transform();
        world.Step(1.0f / 60.0f);
    }
    // The scene goes here, not with the world in the destructor: widgets still call
    // their listeners on the way out (a focused field ends its edit when disabled),
    // and those listeners write into members of the derived fixtures, which are
    // destroyed before this base's world is.
    void TearDown() override {
        for (Object* o : world.RootObjects()) world.DestroyImmediate(o);
        Input::Reset();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
    }
    void Down(glm::vec2 p, int finger = 0) {
        Input::QueueTouchDown(finger, p);
        Step();
    }
    void Move(glm::vec2 p, int finger = 0) {
        Input::QueueTouchMove(finger, p);
        Step();
    }
    void Up(glm::vec2 p, int finger = 0) {
        Input::QueueTouchUp(finger, p);
        Step();
    }
    void Tap(glm::vec2 p) {
        Down(p);
        Up(p);
        Step();
    }
    PointerLog* Logged(Object* o, const std::string& label) {
        auto* l = o->AddComponent<PointerLog>();
        l->log = &events;
        l->label = label;
        return l;
    }
    // A plain image, size in reference units, at a pixel position relative to the centre.
    Image* Box(const std::string& name, glm::vec2 size, glm::vec2 pos = {0, 0}, Transform* parent = nullptr) {
        return CreateImage(parent != nullptr ? parent : root, name, "", glm::vec4(1.0f), size, pos);
    }

    World world;
    Canvas* canvas = nullptr;
    Transform* root = nullptr;
    std::vector<std::string> events;
    const glm::vec2 centre{540.0f, 960.0f};
};

} // namespace uitest
