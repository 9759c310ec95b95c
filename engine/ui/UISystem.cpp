/*
 * Lays out the canvases, answers pointer queries and builds the batched geometry for drawing. One
 * recursive walk carries opacity, clipping and interaction state down from parent to child and
 * appends to flat lists, which hit tests read backwards and the draw build reads forwards. Layout
 * has to run before BuildDrawLists, because the canvas passes are index ranges into the list of
 * draws it just filled. The flat lists hold Refs that are resolved again at use, while the cached
 * component pointers are checked against instance ids on each visit.
 */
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

// Returns xmin, ymin, xmax, ymax of the transformed rectangle, starting from an inverted box that
// the first corner replaces. Four corners are needed because of rotation: turn a 100 by 100 square
// by 45 degrees and its Min and Max corners line up vertically, giving a width of 0 instead of
// about 141.
glm::vec4 BoundsOf(const glm::mat4& m, const Rect& r) {
    glm::vec4 b(1e30f, 1e30f, -1e30f, -1e30f);
    for (const glm::vec2 p : {r.Min(), glm::vec2(r.x, r.y + r.height), r.Max(), glm::vec2(r.x + r.width, r.y)}) {
        const glm::vec4 w = m * glm::vec4(p, 0.0f, 1.0f);
        b = {std::min(b.x, w.x), std::min(b.y, w.y), std::max(b.z, w.x), std::max(b.w, w.y)};
    }
    return b;
}

// Boxes that do not meet give an inverted result, which callers test for: (0, 0, 10, 10) and (20,
// 0, 30, 10) become (20, 0, 10, 10), with xmax below xmin.
glm::vec4 Intersect(glm::vec4 a, glm::vec4 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

// The scissor numbers count only when clipping is on; an unclipped batch leaves them unset by the
// builder.
bool SameState(const Batch2D& a, const Batch2D& b) {
    return a.texture == b.texture && a.scissor == b.scissor &&
           (!a.scissor || (a.scissorX == b.scissorX && a.scissorY == b.scissorY && a.scissorW == b.scissorW && a.scissorH == b.scissorH));
}

// Strict comparisons: boxes that merely share an edge do not overlap, so adjoining grid cells do
// not block each other's batching.
bool Overlaps(const glm::vec4& a, const glm::vec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }

// Compares position by position, so a changed component order also counts as a change.
bool SameComponents(const Object& o, const std::vector<int>& ids) {
    const auto& comps = o.Components();
    if (comps.size() != ids.size()) return false;
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (comps[i]->InstanceId() != ids[i]) return false;
    return true;
}

} // namespace

void UISystem::CollectRootCanvases() {
    roots_.clear();
    if (world_ == nullptr) return;
    // The world's list of enabled canvases: no walk over the other objects.
    for (Canvas* c : world_->Enabled<Canvas>())
        if (c->IsRootCanvas() && !c->GetObject()->IsDestroying()) roots_.push_back(c);
    // Overlays draw over world-space canvases; within a kind, by sorting order. An
    // insertion sort: a handful of canvases, and std::stable_sort would allocate.
    for (std::size_t i = 1; i < roots_.size(); ++i)
        for (std::size_t j = i; j > 0; --j) {
            const Canvas* a = roots_[j - 1];
            const Canvas* b = roots_[j];
            const bool ao = a->renderMode == RenderMode::ScreenSpaceOverlay, bo = b->renderMode == RenderMode::ScreenSpaceOverlay;
            // True when a must draw after b. Equal canvases are not swapped, so they keep the
            // order of the world's list. Overlay 0, world-space 5, overlay -1 sorts to world-space
            // 5, overlay -1, overlay 0.
            const bool after = ao != bo ? ao : a->sortingOrder > b->sortingOrder;
            if (!after) break;
            std::swap(roots_[j - 1], roots_[j]);
        }
}

// The table is keyed by address, which a later object can reuse after the first is destroyed; the
// instance id check catches that and forces a rescan. For rect, group and masks the first
// component of the kind wins, while graphics and controllers are collected in component order.
UISystem::Parts& UISystem::PartsOf(Object& o) {
    Parts& p = parts_[&o];
    if (p.objectId == o.InstanceId() && SameComponents(o, p.componentIds)) return p;
    // New here, or components came or went: look at them once.
    p.objectId = o.InstanceId();
    p.componentIds.clear();
    p.graphics.clear();
    p.controllers.clear();
    p.rect = nullptr;
    p.group = nullptr;
    p.mask = nullptr;
    p.rectMask = nullptr;
    for (const auto& c : o.Components()) {
        Component* comp = c.get();
        p.componentIds.push_back(comp->InstanceId());
        if (auto* r = ComponentCast<RectTransform>(comp); r != nullptr && p.rect == nullptr) p.rect = r;
        if (auto* g = ComponentCast<CanvasGroup>(comp); g != nullptr && p.group == nullptr) p.group = g;
        if (auto* m = ComponentCast<Mask>(comp); m != nullptr && p.mask == nullptr) p.mask = m;
        if (auto* m = ComponentCast<RectMask2D>(comp); m != nullptr && p.rectMask == nullptr) p.rectMask = m;
        if (auto* g = ComponentCast<Graphic>(comp)) p.graphics.push_back(g);
        // An interface, not a component kind: the one cast left, made only here.
        if (auto* lc = dynamic_cast<LayoutController*>(comp)) p.controllers.emplace_back(comp, lc);
    }
    return p;
}

void UISystem::PruneParts() {
    // Objects that left the canvases keep an entry until the table holds twice what a
    // pass visits; then the ones not seen this pass go.
    if (parts_.size() <= 2 * visited_ + 64) return;
    // Reads just the pass stamp. The key may point to an object that is already gone, so it must
    // not be dereferenced here.
    std::erase_if(parts_, [&](const auto& kv) { return kv.second.seenPass != pass_; });
}

// State is passed by value, so what a node changes reaches its own subtree but not its siblings.
// An inactive object ends the walk for everything below it. Graphics are appended before the
// children are visited, which makes list order equal drawing order.
void UISystem::LayoutNode(Transform* t, State state, bool overlay, bool raycast) {
    Object* o = t->GetObject();
    if (!o->ActiveInHierarchy()) return;
    Parts& parts = PartsOf(*o);
    parts.seenPass = pass_;
    ++visited_;
    // Parent first: this rectangle settles, then its controllers place the children.
    if (parts.rect != nullptr) parts.rect->Sync();
    // Runs before the matrix is read and the children are walked, so both see the arranged result.
    for (const auto& [component, controller] : parts.controllers)
        if (component->Enabled()) controller->ApplyLayout();

    // Applied before this object's graphics are recorded, so a group affects its own object too.
    // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. With ignoreParentGroups the inherited
    // values are replaced instead.
    if (const CanvasGroup* g = parts.group; g != nullptr && g->Enabled()) {
        if (g->ignoreParentGroups) {
            state.alpha = g->alpha;
            state.blocks = g->blocksRaycasts;
            state.interactable = g->interactable;
        } else {
            state.alpha *= g->alpha;
            state.blocks = state.blocks && g->blocksRaycasts;
            state.interactable = state.interactable && g->interactable;
        }
    }
    const bool masks = (parts.mask != nullptr && parts.mask->Enabled()) || (parts.rectMask != nullptr && parts.rectMask->Enabled());
    // A hidden mask graphic still catches the pointer; it just draws nothing.
    const bool drawSelf = parts.mask == nullptr || !parts.mask->Enabled() || parts.mask->showMaskGraphic;
    const glm::mat4& toWorld = t->LocalToWorld();
    for (Graphic* g : parts.graphics) {
        if (!g->Enabled()) continue;
        // Recorded even at zero alpha; BuildDrawLists drops such items. The clip is the one
        // inherited from ancestors, since this object's own mask is added further down.
        draws_.push_back(DrawItem{Ref<Graphic>(g), drawSelf ? state.alpha : 0.0f, state.clip, state.clipRect});
        // A group that does not block leaves no hit entry at all, whereas one that is merely not
        // interactable leaves an entry carrying that flag.
        if (!raycast || !state.blocks || parts.rect == nullptr) continue;
        HitRect h{Ref<Graphic>(g), toWorld, parts.rect->GetRect(), glm::vec4(0.0f), overlay, state.interactable};
        if (overlay) {
            h.bounds = BoundsOf(toWorld, h.rect);
            if (state.clip) h.bounds = Intersect(h.bounds, state.clipRect);
            if (h.bounds.z < h.bounds.x || h.bounds.w < h.bounds.y) continue; // clipped away
        }
        hits_.push_back(h);
    }
    // Done after the graphics loop, so a mask clips its descendants and not its own image. Nested
    // masks narrow the clip: (0, 0, 100, 100) with (50, 50, 200, 200) leaves (50, 50, 100, 100). A
    // rotated mask clips to its bounding box, and in world space no clip is set.
    if (overlay && masks && parts.rect != nullptr) {
        const glm::vec4 b = BoundsOf(toWorld, parts.rect->GetRect());
        state.clipRect = state.clip ? Intersect(state.clipRect, b) : b;
        state.clip = true;
    }
    for (std::size_t i = 0; i < t->ChildCount(); ++i) LayoutNode(t->GetChild(i), state, overlay, raycast);
}

void UISystem::Layout() {
    // A new stamp for this walk; PartsOf entries not marked with it are candidates for PruneParts.
    ++pass_;
    visited_ = 0;
    passes_.clear();
    draws_.clear();
    hits_.clear();
    CollectRootCanvases();
    for (Canvas* c : roots_) {
        RectTransform* rt = RectOf(c);
        if (rt == nullptr) continue;
        const bool overlay = c->renderMode == RenderMode::ScreenSpaceOverlay;
        if (overlay) {
            // Makes one world unit one screen pixel, with the origin at the bottom-left corner. On
            // a 1920 by 1080 screen with factor 1.5 the canvas is centred at (960, 540), sized
            // 1280 by 720 units and scaled by 1.5.
            const float s = c->ScaleFactor();
            const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
            Transform* t = c->transform();
            // Only on a change: setting the root marks every widget's world matrix stale.
            const glm::vec3 at(screen * 0.5f, 0.0f);
            if (t->Position() != at) t->SetPosition(at);
            if (t->Rotation() != glm::quat(1, 0, 0, 0)) t->SetRotation(glm::quat(1, 0, 0, 0));
            // The parent's scale is divided out so the final scale is s whatever the canvas hangs
            // under: with s = 1.5 and a parent scaled by 2, the local scale is 0.75.
            const glm::vec3 ps = t->Parent() != nullptr ? t->Parent()->LossyScale() : glm::vec3(1.0f);
            const glm::vec3 scale(s / ps.x, s / ps.y, 1.0f / ps.z);
            if (t->LocalScale() != scale) t->SetLocalScale(scale);
            rt->SetPivot(glm::vec2(0.5f));
            rt->DriveSize(screen / s);
        }
        // Groups above the canvas itself count too.
        const GroupState above = c->transform()->Parent() != nullptr ? GroupStateOf(c->transform()->Parent()->GetObject()) : GroupState{};
        State start;
        start.alpha = above.alpha;
        start.blocks = above.blocksRaycasts;
        start.interactable = above.interactable;
        const GraphicRaycaster* gr = c->GetComponent<GraphicRaycaster>();
        const bool raycast = gr != nullptr && gr->Enabled();
        // The start index is taken before the walk and the end after it, so the pass owns the
        // half-open range from drawBegin to drawEnd.
        CanvasPass pass{Ref<Canvas>(c), overlay, static_cast<std::uint32_t>(draws_.size()), 0};
        LayoutNode(c->transform(), start, overlay, raycast);
        pass.drawEnd = static_cast<std::uint32_t>(draws_.size());
        passes_.push_back(pass);
    }
    // Must wait until the last canvas is walked: before that, objects of later canvases do not
    // carry this pass's stamp yet.
    PruneParts();
}

// Brings the pointer into the widget's local plane and tests it against the unrotated rectangle
// there, which also makes the test exact for rotated widgets.
bool UISystem::HitsEntry(const HitRect& h, glm::vec2 screen, ScreenRay& ray) const {
    glm::vec2 local;
    if (h.overlay) {
        // The box is exact for unrotated widgets; a small margin lets rounding on its
        // edge fall to the exact test below.
        constexpr float kSlack = 0.01f;
        if (screen.x < h.bounds.x - kSlack || screen.y < h.bounds.y - kSlack || screen.x > h.bounds.z + kSlack ||
            screen.y > h.bounds.w + kSlack)
            return false;
        local = glm::vec2(glm::inverse(h.toWorld) * glm::vec4(screen, 0.0f, 1.0f));
    } else {
        // The caller shares one ray across its whole scan, so the camera is looked up once even
        // when that fails. Without a main camera, world-space entries simply miss.
        if (!ray.looked) {
            ray.looked = true;
            if (const Camera* cam = Camera::Main()) {
                const Ray r = cam->ScreenPointToRay(screen);
                ray = ScreenRay{true, true, r.origin, r.direction};
            }
        }
        if (!ray.valid) return false;
        const glm::mat4 inv = glm::inverse(h.toWorld);
        const glm::vec3 o(inv * glm::vec4(ray.origin, 1.0f));
        // Transforming a second point and subtracting the origin gives the direction in local
        // units, with rotation and scale included and translation cancelled.
        const glm::vec3 d = glm::vec3(inv * glm::vec4(ray.origin + ray.direction, 1.0f)) - o;
        // A ray almost parallel to the widget's plane has no usable crossing, and dividing by d.z
        // would blow up.
        if (std::abs(d.z) < 1e-6f) return false;
        // Solves o.z + s * d.z = 0 for the plane z = 0: from o.z = -5 with d.z = 2 it gives s =
        // 2.5. A negative s puts the plane behind the ray's start.
        const float s = -o.z / d.z;
        if (s < 0) return false;
        local = glm::vec2(o + d * s);
    }
    return h.rect.Contains(local);
}

UIHit UISystem::Hit(glm::vec2 screen) const {
    ScreenRay ray;
    // Counts down from the last drawn entry; the test comes before the decrement takes effect, so
    // an empty list never wraps the unsigned index.
    for (std::size_t i = hits_.size(); i-- > 0;) {
        const HitRect& h = hits_[i];
        if (!HitsEntry(h, screen, ray)) continue;
        // Whatever changed since layout that needs no new geometry is honoured here.
        const Graphic* g = h.graphic.Get();
        if (g == nullptr || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
        return UIHit{g->GetObject(), h.interactable};
    }
    return UIHit{};
}

// Filters like Hit but keeps going. An object with two target graphics under the point is listed
// twice, since entries are per graphic.
std::vector<Object*> UISystem::RaycastAll(glm::vec2 screen) const {
    std::vector<Object*> out;
    ScreenRay ray;
    for (std::size_t i = hits_.size(); i-- > 0;) {
        const HitRect& h = hits_[i];
        if (!HitsEntry(h, screen, ray)) continue;
        const Graphic* g = h.graphic.Get();
        if (g == nullptr || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
        out.push_back(g->GetObject());
    }
    return out;
}

void UISystem::BuildDrawLists() {
    // The second attempt runs only if the font atlas epoch changed during the first, and its
    // result is kept either way. Each attempt resets the order, the stats and the lists it fills,
    // so nothing is counted double.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::uint32_t epoch = Font::AtlasEpoch();
        while (lists_.size() < passes_.size()) lists_.push_back(std::make_unique<DrawList2D>());
        ordered_.clear();
        stats_ = Stats{};
        for (std::size_t i = 0; i < passes_.size(); ++i) {
            const CanvasPass& pass = passes_[i];
            const Canvas* c = pass.canvas.Get();
            // The canvas was destroyed after the layout; its list is left out of the order.
            if (c == nullptr) continue;
            DrawList2D& list = *lists_[i];
            list.Clear();
            const bool overlay = pass.overlay;
            list.worldSpace = !overlay;
            list.sortOrder = c->sortingOrder;
            // World-space vertices are stored in the canvas's own units and the model matrix
            // places them; overlay vertices are already in screen pixels, so both matrices stay
            // identity.
            const glm::mat4 rootInverse = overlay ? glm::mat4(1.0f) : c->transform()->WorldToLocal();
            list.model = overlay ? glm::mat4(1.0f) : c->transform()->LocalToWorld();
            const float baseDensity = overlay ? 1.0f : c->dynamicPixelsPerUnit;
            pendingCount_ = 0;
            for (std::uint32_t d = pass.drawBegin; d < pass.drawEnd; ++d) {
                const DrawItem& s = draws_[d];
                Graphic* g = s.graphic.Get();
                if (g == nullptr || s.alpha <= 0.0f) continue;
                if (s.clip && (s.clipRect.z <= s.clipRect.x || s.clipRect.w <= s.clipRect.y)) continue;
                const glm::mat4 m = overlay ? g->transform()->LocalToWorld() : rootInverse * g->transform()->LocalToWorld();
                // The length of the matrix's x axis is the widget's scale, so a graphic on an
                // overlay scaled by 1.5 is populated at 1.5 pixels per unit.
                const float density = baseDensity * glm::length(glm::vec3(m[0]));
                mesh_.Clear();
                g->Populate(mesh_, density);
                if (mesh_.indices.empty()) continue;
                ++stats_.graphics;
                // Mesh indices start at 0 for each graphic and are shifted by the vertices already
                // in the list: with 8 there, index 2 becomes 10.
                const auto base = static_cast<std::uint32_t>(list.vertices.size());
                glm::vec4 bounds(1e30f, 1e30f, -1e30f, -1e30f);
                for (Vertex2D v : mesh_.vertices) {
                    const float x = m[0][0] * v.x + m[1][0] * v.y + m[3][0];
                    const float y = m[0][1] * v.x + m[1][1] * v.y + m[3][1];
                    v.x = x;
                    v.y = y;
                    // Scales just the alpha in the top byte and leaves the colour bits alone: 200
                    // at alpha 0.5 becomes 100.
                    if (s.alpha < 1.0f) {
                        const auto a = static_cast<std::uint32_t>(std::lround(static_cast<float>(v.rgba >> 24) * s.alpha));
                        v.rgba = (v.rgba & 0x00FFFFFFu) | (a << 24);
                    }
                    bounds = {std::min(bounds.x, x), std::min(bounds.y, y), std::max(bounds.z, x), std::max(bounds.w, y)};
                    list.vertices.push_back(v);
                }
                Batch2D key;
                key.texture = mesh_.texture;
                key.scissor = s.clip;
                if (s.clip) {
                    // Rounds outwards to whole pixels so a partly covered edge pixel stays
                    // visible: a clip from 10.3 to 20.6 starts at 10 and is 11 wide.
                    key.scissorX = static_cast<int>(std::floor(s.clipRect.x));
                    key.scissorY = static_cast<int>(std::floor(s.clipRect.y));
                    key.scissorW = static_cast<int>(std::ceil(s.clipRect.z)) - key.scissorX;
                    key.scissorH = static_cast<int>(std::ceil(s.clipRect.w)) - key.scissorY;
                }
                // Join the earliest batch with the same texture and scissor that nothing
                // drawn since overlaps, so frames, icons and labels of a grid of cells
                // become one draw per texture instead of three per cell.
                std::size_t into = pendingCount_;
                // Walks back from the newest batch. State is compared before overlap, because
                // joining a batch appends at its end and so still draws over what it holds. A
                // batch with another state that overlaps this graphic ends the search, since
                // moving past it would put the graphic underneath.
                for (std::size_t k = pendingCount_; k-- > 0;) {
                    const PendingBatch& pb = pending_[k];
                    if (SameState(pb.state, key)) {
                        into = k;
                        break;
                    }
                    if (std::any_of(pb.bounds.begin(), pb.bounds.end(), [&](const glm::vec4& b) { return Overlaps(b, bounds); }))
                        break;
                }
                // No batch could take the graphic. A slot from an earlier canvas or frame is
                // reused if there is one; clearing its vectors keeps their capacity.
                if (into == pendingCount_) {
                    if (pending_.size() == pendingCount_) pending_.emplace_back();
                    PendingBatch& fresh = pending_[pendingCount_++];
                    fresh.state = key;
                    fresh.indices.clear();
                    fresh.bounds.clear();
                }
                std::vector<glm::vec4>& boxes = pending_[into].bounds;
                if (boxes.size() < 64) {
                    boxes.push_back(bounds);
                } else {
                    // Past 64 widgets a batch keeps one box around them all: cheaper, never wrong.
                    glm::vec4& b = boxes.back();
                    b = {std::min(b.x, bounds.x), std::min(b.y, bounds.y), std::max(b.z, bounds.z), std::max(b.w, bounds.w)};
                }
                // Vertices stay in the list in arrival order; regrouping into batches moves
                // indices only.
                for (std::uint32_t idx : mesh_.indices) pending_[into].indices.push_back(base + idx);
            }
            // Writes the batches out in the order they were opened, each as one contiguous run of
            // the list's index buffer.
            for (std::size_t k = 0; k < pendingCount_; ++k) {
                const PendingBatch& pb = pending_[k];
                Batch2D b = pb.state;
                b.firstIndex = static_cast<std::uint32_t>(list.indices.size());
                b.indexCount = static_cast<std::uint32_t>(pb.indices.size());
                list.indices.insert(list.indices.end(), pb.indices.begin(), pb.indices.end());
                list.batches.push_back(b);
            }
            pendingCount_ = 0;
            // Points into lists_, whose elements are held by unique_ptr, so the pointer survives
            // when that vector grows.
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
    World* w = World::Current();
    Draw2DQueue* q = w != nullptr ? &w->GetSystem<Draw2DQueue>() : nullptr;
    // With no current world there is no queue to ask, so layout and building still run and the
    // lists are just not submitted.
    if (q != nullptr && !q->ListsWanted()) {
        // Nothing draws this frame: the event system lays out again before it next
        // routes a pointer, so this pass would place rectangles no one reads.
        ordered_.clear();
        return;
    }
    Layout();
    // The queue is handed pointers to lists owned here; the next BuildDrawLists clears and refills
    // them.
    BuildDrawLists();
    if (q != nullptr)
        for (const DrawList2D* l : ordered_) q->Add(l);
}

} // namespace engine::ui
