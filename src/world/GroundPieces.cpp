/*
 * Switches a stretch of road between its wide and normal look and holds the jump trigger's contact
 * handler. Awake picks the variant from the cached flag, and Apply sets the slab first, then fits
 * that variant's rails to it, then shows one set of parts and hides the other.
 */
#include "world/GroundPieces.h"

#include "engine/core/Object.h"
#include "persistence/Const.h"
#include "persistence/Storage.h"
#include "player/PlayerController.h"

namespace game {
namespace {

// Rails run the slab's whole length and height, beside it.
void FitRail(engine::Object* rail, const engine::Transform& slab, float rise) {
    if (rail == nullptr) return;
    engine::Transform* t = rail->transform();
    // Width and x stay the rail's own. Scale is copied in local terms but position in world terms,
    // so the lengths agree only while both parents are scaled alike.
    t->SetLocalScale({t->LocalScale().x, slab.LocalScale().y, slab.LocalScale().z});
    const glm::vec3 s = slab.Position();
    t->SetPosition({t->Position().x, s.y + rise, s.z});
}

void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (o) o->SetActive(on);
}

} // namespace

void GroundABSelector::Awake() { Apply(Storage::ABTestBigCached); }

void GroundABSelector::Apply(bool wide) {
    const Const::MaterialsRecord& m = Const::Materials();
    if (mainGroundMR) mainGroundMR->SetSharedMaterial(wide ? m.groundABBig.Get() : m.groundNormal.Get());
    // Without a slab there is nothing to measure the rails against, so fitting is skipped, yet the
    // right parts are still shown below.
    if (mainGroundObject) {
        engine::Transform* slab = mainGroundObject->transform();
        glm::vec3 s = slab->LocalScale();
        s.x = wide ? kWideSlabWidth : kNormalSlabWidth;
        slab->SetLocalScale(s);
        if (wide) {
            FitRail(leftRailAB.Get(), *slab, 0.0f);
            FitRail(rightRailAB.Get(), *slab, 0.0f);
        } else {
            if (windowGobNormal) {
                engine::Transform* w = windowGobNormal->transform();
                const glm::vec3 p = w->LocalPosition();
                w->SetLocalPosition({p.x, p.y - 0.025f, -0.501f});
            }
            // A slab at y = 0 puts these rails at y = 0.175.
            FitRail(leftRailNormal.Get(), *slab, kNormalRailRise);
            FitRail(rightRailNormal.Get(), *slab, kNormalRailRise);
        }
    }
    Show(leftRailNormal, !wide);
    Show(rightRailNormal, !wide);
    Show(windowGobNormal, !wide);
    Show(leftRailAB, wide);
    Show(rightRailAB, wide);
    Show(windowGobAB, wide);
}

void GroundJumpTrigger::OnTriggerEnter(engine::Collider& other) {
    // The jump this marks is not made; the trigger only recognises the player.
    if (targetPoint) (void)other.GetObject()->GetComponent<PlayerController>();
}

} // namespace game
