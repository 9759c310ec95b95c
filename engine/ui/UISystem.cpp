#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

glm::vec4 ScreenBounds(const RectTransform& r) {
    const auto c = r.GetWorldCorners();
    glm::vec4 b(c[0].x, c[0].y, c[0].x, c[0].y);
    for (const glm::vec3& p : c) {
        b.x = std::min(b.x, p.x);
        b.y = std::min(b.y, p.y);
        b.z = std::max(b.z, p.x);
        b.w = std::max(b.w, p.y);
    }
    return b;
}

glm::vec4 Intersect(glm::vec4 a, glm::vec4 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

// The point where a screen position meets the widget's plane, in its local units.
bool LocalPoint(const Graphic& g, glm::vec2 screen, bool overlay, glm::vec2& out) {
    const Transform* t = g.transform();
    if (overlay) {
        const glm::vec3 p = t->InverseTransformPoint(glm::vec3(screen, 0.0f));
        out = glm::vec2(p);
        return true;
    }
    const Camera* cam = Camera::Main();
    if (cam == nullptr) return false;
    const Ray ray = cam->ScreenPointToRay(screen);
    const glm::vec3 o = t->InverseTransformPoint(ray.origin);
    const glm::vec3 d = t->InverseTransformPoint(ray.origin + ray.direction) - o;
    if (std::abs(d.z) < 1e-6f) return false;
    const float s = -o.z / d.z;
    if (s < 0) return false;
    out = glm::vec2(o + d * s);
    return true;
}

bool SameState(const Batch2D& a, const Batch2D& b) {
    return a.texture == b.texture && a.scissor == b.scissor &&
           (!a.scissor || (a.scissorX == b.scissorX && a.scissorY == b.scissorY && a.scissorW == b.scissorW && a.scissorH == b.scissorH));
}

bool Overlaps(const glm::vec4& a, const glm::vec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }

} // namespace

void UISystem::Register(Canvas* canvas) {
    for (const Ref<Canvas>& c : canvases_)
        if (c.Get() == canvas) return;
    canvases_.emplace_back(canvas);
}

void UISystem::Unregister(Canvas* canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == canvas; });
}

std::vector<Canvas*> UISystem::RootCanvases() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : canvases_) {
        Canvas* c = r.Get();
        if (c->IsActiveAndEnabled() && c->IsRootCanvas() && !c->GetObject()->IsDestroying()) out.push_back(c);
    }
    // Overlays draw over world-space canvases; within a kind, by sorting order.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        const bool ao = a->renderMode == RenderMode::ScreenSpaceOverlay, bo = b->renderMode == RenderMode::ScreenSpaceOverlay;
        if (ao != bo) return !ao;
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void UISystem::LayoutTree(Transform* t) {
    Object* o = t->GetObject();
    if (!o->ActiveInHierarchy()) return;
    if (RectTransform* r = o->GetComponent<RectTransform>()) r->Sync();
    for (const auto& c : o->Components())
        if (c->Enabled())
            if (auto* lc = dynamic_cast<LayoutController*>(c.get())) lc->ApplyLayout();
    for (std::size_t i = 0; i < t->ChildCount(); ++i) LayoutTree(t->GetChild(i));
}

void UISystem::Layout() {
    for (Canvas* c : RootCanvases()) {
        RectTransform* rt = RectOf(c);
        if (rt == nullptr) continue;
        if (c->renderMode == RenderMode::ScreenSpaceOverlay) {
            const float s = c->ScaleFactor();
            const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
            Transform* t = c->transform();
            t->SetPosition(glm::vec3(screen * 0.5f, 0.0f));
            t->SetRotation(glm::quat(1, 0, 0, 0));
            const glm::vec3 ps = t->Parent() != nullptr ? t->Parent()->LossyScale() : glm::vec3(1.0f);
            t->SetLocalScale(glm::vec3(s / ps.x, s / ps.y, 1.0f / ps.z));
            rt->SetPivot(glm::vec2(0.5f));
            rt->DriveSize(screen / s);
        }
        LayoutTree(c->transform());
    }
}

void UISystem::Walk(Transform* t, State state, bool overlay, const Visitor& visit) {
    Object* o = t->GetObject();
    if (!o->ActiveInHierarchy()) return;
    if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g != nullptr && g->Enabled()) {
        if (g->ignoreParentGroups) {
            state.alpha = g->alpha;
            state.blocks = g->blocksRaycasts;
        } else {
            state.alpha *= g->alpha;
            state.blocks = state.blocks && g->blocksRaycasts;
        }
    }
    const Mask* mask = o->GetComponent<Mask>();
    const bool drawSelf = mask == nullptr || !mask->Enabled() || mask->showMaskGraphic;
    for (const auto& c : o->Components()) {
        if (!c->Enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) {
            if (drawSelf) {
                visit(*g, state);
            } else {
                State hidden = state;
                hidden.alpha = 0; // still catches the pointer, draws nothing
                visit(*g, hidden);
            }
        }
    }
    const RectMask2D* rm = o->GetComponent<RectMask2D>();
    if (overlay && ((rm != nullptr && rm->Enabled()) || (mask != nullptr && mask->Enabled()))) {
        if (const RectTransform* r = o->GetComponent<RectTransform>()) {
            const glm::vec4 b = ScreenBounds(*r);
            state.clipRect = state.clip ? Intersect(state.clipRect, b) : b;
            state.clip = true;
        }
    }
    for (std::size_t i = 0; i < t->ChildCount(); ++i) Walk(t->GetChild(i), state, overlay, visit);
}

std::vector<Object*> UISystem::RaycastAll(glm::vec2 screen) {
    std::vector<Object*> hits;
    const auto roots = RootCanvases();
    // Top-most first: walk canvases from the top, and within one keep the last drawn first.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        Canvas* c = *it;
        const GraphicRaycaster* gr = c->GetComponent<GraphicRaycaster>();
        if (gr == nullptr || !gr->Enabled()) continue;
        const bool overlay = c->renderMode == RenderMode::ScreenSpaceOverlay;
        // Groups above the canvas itself count too.
        const GroupState above = c->transform()->Parent() != nullptr ? GroupStateOf(c->transform()->Parent()->GetObject()) : GroupState{};
        State start;
        start.blocks = above.blocksRaycasts;
        std::vector<Object*> inCanvas;
        Walk(c->transform(), start, overlay, [&](Graphic& g, const State& s) {
            if (!g.raycastTarget || !s.blocks) return;
            if (s.clip && (screen.x < s.clipRect.x || screen.y < s.clipRect.y || screen.x > s.clipRect.z || screen.y > s.clipRect.w))
                return;
            const RectTransform* r = g.Rect();
            glm::vec2 local;
            if (r == nullptr || !LocalPoint(g, screen, overlay, local)) return;
            if (r->GetRect().Contains(local)) inCanvas.push_back(g.GetObject());
        });
        hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return hits;
}

Object* UISystem::Raycast(glm::vec2 screen) {
    const auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

void UISystem::BuildDrawLists() {
    const auto roots = RootCanvases();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::uint32_t epoch = Font::AtlasEpoch();
        while (lists_.size() < roots.size()) lists_.push_back(std::make_unique<DrawList2D>());
        ordered_.clear();
        stats_ = Stats{};
        for (std::size_t i = 0; i < roots.size(); ++i) {
            Canvas* c = roots[i];
            DrawList2D& list = *lists_[i];
            list.Clear();
            const bool overlay = c->renderMode == RenderMode::ScreenSpaceOverlay;
            list.worldSpace = !overlay;
            list.sortOrder = c->sortingOrder;
            const glm::mat4 rootInverse = overlay ? glm::mat4(1.0f) : c->transform()->WorldToLocal();
            list.model = overlay ? glm::mat4(1.0f) : c->transform()->LocalToWorld();
            const float baseDensity = overlay ? 1.0f : c->dynamicPixelsPerUnit;
            const GroupState above = c->transform()->Parent() != nullptr ? GroupStateOf(c->transform()->Parent()->GetObject()) : GroupState{};
            State start;
            start.alpha = above.alpha;
            Walk(c->transform(), start, overlay, [&](Graphic& g, const State& s) {
                if (s.alpha <= 0.0f) return;
                if (s.clip && (s.clipRect.z <= s.clipRect.x || s.clipRect.w <= s.clipRect.y)) return;
                const glm::mat4 m = rootInverse * g.transform()->LocalToWorld();
                const float density = baseDensity * glm::length(glm::vec3(m[0]));
                mesh_.Clear();
                g.Populate(mesh_, density);
                if (mesh_.indices.empty()) return;
                ++stats_.graphics;
                const auto base = static_cast<std::uint32_t>(list.vertices.size());
                for (Vertex2D v : mesh_.vertices) {
                    const glm::vec4 p = m * glm::vec4(v.x, v.y, 0.0f, 1.0f);
                    v.x = p.x;
                    v.y = p.y;
                    if (s.alpha < 1.0f) {
                        const auto a = static_cast<std::uint32_t>(std::lround(static_cast<float>(v.rgba >> 24) * s.alpha));
                        v.rgba = (v.rgba & 0x00FFFFFFu) | (a << 24);
                    }
                    list.vertices.push_back(v);
                }
                glm::vec4 bounds(1e30f, 1e30f, -1e30f, -1e30f);
                for (std::size_t k = base; k < list.vertices.size(); ++k) {
                    const Vertex2D& v = list.vertices[k];
                    bounds = {std::min(bounds.x, v.x), std::min(bounds.y, v.y), std::max(bounds.z, v.x), std::max(bounds.w, v.y)};
                }
                Batch2D key;
                key.texture = mesh_.texture;
                key.scissor = s.clip;
                if (s.clip) {
                    key.scissorX = static_cast<int>(std::floor(s.clipRect.x));
                    key.scissorY = static_cast<int>(std::floor(s.clipRect.y));
                    key.scissorW = static_cast<int>(std::ceil(s.clipRect.z)) - key.scissorX;
                    key.scissorH = static_cast<int>(std::ceil(s.clipRect.w)) - key.scissorY;
                }
                // Join the earliest batch with the same texture and scissor that nothing
                // drawn since overlaps, so frames, icons and labels of a grid of cells
                // become one draw per texture instead of three per cell.
                std::size_t into = pending_.size();
                for (std::size_t k = pending_.size(); k-- > 0;) {
                    const PendingBatch& pb = pending_[k];
                    if (SameState(pb.state, key)) {
                        into = k;
                        break;
                    }
                    if (std::any_of(pb.bounds.begin(), pb.bounds.end(), [&](const glm::vec4& b) { return Overlaps(b, bounds); }))
                        break;
                }
                if (into == pending_.size()) pending_.push_back(PendingBatch{key, {}, {}});
                std::vector<glm::vec4>& boxes = pending_[into].bounds;
                if (boxes.size() < 64) {
                    boxes.push_back(bounds);
                } else {
                    // Past 64 widgets a batch keeps one box around them all: cheaper, never wrong.
                    glm::vec4& b = boxes.back();
                    b = {std::min(b.x, bounds.x), std::min(b.y, bounds.y), std::max(b.z, bounds.z), std::max(b.w, bounds.w)};
                }
                for (std::uint32_t idx : mesh_.indices) pending_[into].indices.push_back(base + idx);
            });
            for (PendingBatch& pb : pending_) {
                Batch2D b = pb.state;
                b.firstIndex = static_cast<std::uint32_t>(list.indices.size());
                b.indexCount = static_cast<std::uint32_t>(pb.indices.size());
                list.indices.insert(list.indices.end(), pb.indices.begin(), pb.indices.end());
                list.batches.push_back(b);
            }
            pending_.clear();
            ordered_.push_back(&list);
            ++stats_.canvases;
            stats_.batches += static_cast<int>(list.batches.size());
            stats_.vertices += static_cast<int>(list.vertices.size());
        }
        // A font atlas that grew while building moved texture coordinates: build once more.
        if (Font::AtlasEpoch() == epoch) break;
    }
}

void UISystem::LateUpdate() {
    Layout();
    BuildDrawLists();
    if (World* w = World::Current()) {
        Draw2DQueue& q = w->GetSystem<Draw2DQueue>();
        for (const DrawList2D* l : ordered_) q.Add(l);
    }
}

} // namespace engine::ui
