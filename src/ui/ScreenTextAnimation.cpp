#include "ui/ScreenTextAnimation.h"

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITweens.h"

namespace game {

using engine::Tweens;

void ScreenTextAnimation::Awake() {
    SceneSingleton<ScreenTextAnimation>::Awake();
    if (IsDuplicate()) return;
    GetObject()->SetActive(false);
}

void ScreenTextAnimation::Animate(const std::string& message, glm::vec2 p) {
    ScreenTextAnimation* line = Instance();
    if (line == nullptr) return;
    line->Initialize(message, {p.x * static_cast<float>(engine::Screen::Width()),
                               p.y * static_cast<float>(engine::Screen::Height())});
}

void ScreenTextAnimation::Initialize(const std::string& message, glm::vec2 start) {
    GetObject()->SetActive(true);
    engine::ui::Text* label = messageText.Get();
    if (label != nullptr) {
        label->text = message;
        label->color.a = 1.0f;
    }
    engine::Transform* t = transform();
    // World space of an overlay is screen pixels only once the canvas is placed; a
    // message in a scene's first frame comes before the frame's layout.
    GetWorld()->GetSystem<engine::ui::UISystem>().Layout();
    t->SetPosition({start.x, start.y, 0.0f});
    t->SetLocalScale(glm::vec3(0.0f));

    // Killing the sequence lets its running tweens go on by themselves; they go too,
    // or the old message's drift would carry the new one.
    sequence.Kill();
    Tweens::Kill(t);
    if (label != nullptr) Tweens::Kill(label);
    sequence = Tweens::NewSequence();
    sequence.SetTarget(this);
    sequence.Insert(0.0f, Tweens::Scale(t, 1.0f, kPopTime));
    sequence.Insert(kPopTime, Tweens::MoveY(t, start.y + kRise, kRiseTime));
    if (label != nullptr) sequence.Insert(kFadeAt, engine::ui::UITweens::Fade(label, 0.0f, kFadeTime));
    else sequence.InsertCallback(kFadeAt + kFadeTime, [] {});
    sequence.OnComplete([this] { Deactivate(); });
    t->SetAsLastSibling();
}

void ScreenTextAnimation::Deactivate() { GetObject()->SetActive(false); }

} // namespace game
