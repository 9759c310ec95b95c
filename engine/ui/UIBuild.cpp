/*
 * Assembles widget hierarchies in code and hands back the component the caller will configure.
 * Plain objects, images and texts are the base pieces, and the button, slider, toggle, input field
 * and pager are composed from them. Children are created first and then linked to the controlling
 * component by pointer. Apart from the object and canvas builders, which accept a null parent, the
 * builders read the world from the parent and so need a non-null one.
 */
#include "engine/ui/UIBuild.h"

namespace engine::ui {

// With a parent, the new object takes over the parent's layer at creation; at the root it keeps
// the layer the world gave it.
Object* CreateUIObject(World& world, std::string name, Transform* parent, glm::vec2 size, glm::vec2 anchoredPosition) {
    Object* o = world.CreateObject(std::move(name), parent);
    if (parent != nullptr) o->layer = parent->GetObject()->layer;
    RectTransform* r = o->AddComponent<RectTransform>();
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(anchoredPosition);
    return o;
}

// Unlike CreateUIObject this leaves the layer alone, even under a parent. The RectTransform is
// required: UISystem::Layout skips a canvas without one. Without the raycaster the canvas would
// still draw, but its widgets would record no hit rectangles.
Canvas* CreateCanvas(World& world, std::string name, RenderMode mode, int sortingOrder, Transform* parent) {
    Object* o = world.CreateObject(std::move(name), parent);
    o->AddComponent<RectTransform>();
    Canvas* c = o->AddComponent<Canvas>();
    c->renderMode = mode;
    c->sortingOrder = sortingOrder;
    o->AddComponent<GraphicRaycaster>();
    return c;
}

Image* CreateImage(Transform* parent, std::string name, std::string_view sprite, glm::vec4 color, glm::vec2 size,
                   glm::vec2 anchoredPosition) {
    Object* o = CreateUIObject(*parent->GetWorld(), std::move(name), parent, size, anchoredPosition);
    Image* img = o->AddComponent<Image>();
    img->color = color;
    if (!sprite.empty()) {
        img->SetSprite(sprite);
        // A sprite with a border on any side switches the image to sliced drawing; the null check
        // covers a name that yielded no sprite.
        if (img->sprite != nullptr && img->sprite->border != glm::vec4(0.0f)) img->type = Image::Type::Sliced;
    }
    return img;
}

Text* CreateText(Transform* parent, std::string name, std::string text, int fontSize, glm::vec4 color, glm::vec2 size,
                 glm::vec2 anchoredPosition, TextAnchor alignment, FontStyle style) {
    Object* o = CreateUIObject(*parent->GetWorld(), std::move(name), parent, size, anchoredPosition);
    Text* t = o->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    t->fontStyle = style;
    t->shrinkToFit = true;
    return t;
}

// Image and Button share one object, so the parent given here becomes the parent of that object
// and the label hangs below it. The label's font size is 42% of the height, cut to a whole number:
// a height of 90 gives 37.
Button* CreateButton(Transform* parent, std::string name, std::string label, glm::vec4 color, glm::vec2 size,
                     glm::vec2 anchoredPosition) {
    Image* bg = CreateImage(parent, std::move(name), "RoundedRect", color, size, anchoredPosition);
    Button* b = bg->GetObject()->AddComponent<Button>();
    b->targetGraphic = bg;
    Text* t = CreateText(bg->transform(), "Label", std::move(label), static_cast<int>(size.y * 0.42f), glm::vec4(1.0f), size,
                         {0.0f, 0.0f}, TextAnchor::MiddleCenter, FontStyle::Bold);
    t->Rect()->Stretch();
    return b;
}

// Siblings draw in creation order, so the background lies under the fill and the fill under the
// handle.
Slider* CreateSlider(Transform* parent, std::string name, glm::vec2 size, glm::vec2 anchoredPosition, float minValue,
                     float maxValue, float value, glm::vec4 fillColor) {
    World& w = *parent->GetWorld();
    Object* root = CreateUIObject(w, std::move(name), parent, size, anchoredPosition);
    Image* back = CreateImage(root->transform(), "Background", "Circle", {0.15f, 0.17f, 0.25f, 1.0f}, size);
    back->Rect()->Stretch();
    Object* area = CreateUIObject(w, "Fill Area", root->transform());
    area->GetComponent<RectTransform>()->Stretch();
    Image* fill = CreateImage(area->transform(), "Fill", "Circle", fillColor, {0.0f, 0.0f});
    // Hit testing passes over the fill, so a press on the filled part reaches the background below
    // it.
    fill->raycastTarget = false;
    Object* handleArea = CreateUIObject(w, "Handle Slide Area", root->transform());
    handleArea->GetComponent<RectTransform>()->Stretch();
    // The height is a size delta, added to the bar's own height once the handle spans it. For a
    // bar 50 high the width is 70 and the delta 20, and 50 + 20 gives the square's other side.
    Image* handle = CreateImage(handleArea->transform(), "Handle", "Circle", glm::vec4(1.0f), {size.y * 1.4f, size.y * 0.4f});
    // Undoes the sliced type CreateImage picks when the sprite has a border.
    handle->type = Image::Type::Simple;
    Slider* s = root->AddComponent<Slider>();
    s->fillRect = fill->Rect();
    s->handleRect = handle->Rect();
    s->targetGraphic = handle;
    // The range and the part links go in before the value, so the value is set on a fully wired
    // slider, and without notifying listeners.
    s->minValue = minValue;
    s->maxValue = maxValue;
    s->SetValueWithoutNotify(value);
    fill->Rect()->SetSizeDelta({0.0f, 0.0f});
    // The handle is a fixed square across the bar's height.
    handle->Rect()->SetSizeDelta({size.y * 1.4f, size.y * 0.4f});
    return s;
}

Toggle* CreateToggle(Transform* parent, std::string name, glm::vec2 size, glm::vec2 anchoredPosition, bool isOn) {
    Image* box = CreateImage(parent, std::move(name), "RoundedRectSmall", glm::vec4(1.0f), size, anchoredPosition);
    Image* check = CreateImage(box->transform(), "Checkmark", "Check", {0.2f, 0.65f, 0.25f, 1.0f}, size * 0.8f);
    // The box is the target graphic, so the checkmark must let the pointer through to it.
    check->raycastTarget = false;
    Toggle* t = box->GetObject()->AddComponent<Toggle>();
    t->targetGraphic = box;
    t->graphic = check;
    // Comes after the graphic is linked, so the setter already has the checkmark to work with.
    t->SetIsOnWithoutNotify(isOn);
    return t;
}

InputField* CreateInputField(Transform* parent, std::string name, glm::vec2 size, glm::vec2 anchoredPosition,
                             std::string placeholder, int fontSize) {
    Image* box = CreateImage(parent, std::move(name), "RoundedRectSmall", glm::vec4(1.0f), size, anchoredPosition);
    // The texts are centred in the box, so this leaves 20 units free left and right and 5 above
    // and below: a 400 by 80 box gets 360 by 70 texts.
    const glm::vec2 inner = size - glm::vec2(40.0f, 10.0f);
    Text* text = CreateText(box->transform(), "Text", "", fontSize, {0.1f, 0.1f, 0.15f, 1.0f}, inner, {0.0f, 0.0f},
                            TextAnchor::MiddleLeft);
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    // What the user types is content, not markup, so tags in it are not to be interpreted.
    text->richText = false;
    Text* hint = CreateText(box->transform(), "Placeholder", std::move(placeholder), fontSize, {0.5f, 0.5f, 0.55f, 1.0f},
                            inner, {0.0f, 0.0f}, TextAnchor::MiddleLeft);
    InputField* f = box->GetObject()->AddComponent<InputField>();
    f->targetGraphic = box;
    f->textComponent = text;
    f->placeholder = hint;
    return f;
}

HorizontalScrollSnap* CreatePager(Transform* parent, std::string name, glm::vec2 size, glm::vec2 anchoredPosition) {
    World& w = *parent->GetWorld();
    Object* view = CreateUIObject(w, std::move(name), parent, size, anchoredPosition);
    // A transparent image so a drag on empty page space still reaches the pager.
    Image* catcher = view->AddComponent<Image>();
    catcher->color = glm::vec4(0.0f);
    // Pages wider than the view or scrolled aside are clipped to the viewport by this mask.
    view->AddComponent<RectMask2D>();
    Object* content = CreateUIObject(w, "Content", view->transform());
    HorizontalScrollSnap* pager = view->AddComponent<HorizontalScrollSnap>();
    pager->content = content->GetComponent<RectTransform>();
    return pager;
}

} // namespace engine::ui
