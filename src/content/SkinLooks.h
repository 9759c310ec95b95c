#pragma once
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "persistence/Skin.h"

namespace game {
class SkinPreview_ActiveInactive;
}

namespace game::content {

// How a part of a look is painted.
enum class LookPaint {
    Lit,   // its own colour, shaded
    Unlit, // its own colour, flat (highlights; transparent below alpha 1)
    Fill,  // the material the caller passes (the player's balloon, coloured by its fill)
};

// One primitive of a look, placed in the look's own space: a helmet look sits on the
// head's pivot (face towards +z), a balloon look on the balloon's root (the side the
// gameplay camera sees is -z).
struct LookPart {
    engine::PrimitiveType type = engine::PrimitiveType::Sphere;
    glm::vec3 at{0.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 euler{0.0f};
    glm::vec4 color{1.0f};
    LookPaint paint = LookPaint::Lit;
};

struct LookDef {
    std::string_view name;
    std::vector<LookPart> parts;
};

// The looks of a family in index order: 18 helmets, 9 balloons.
const std::vector<LookDef>& LookDefs(SkinType type);

// Look `index` of the family as children of parent (one object per part), in a
// new object named after the look. fill paints the Fill parts (nullptr: white).
engine::Object* BuildLook(engine::World& w, SkinType type, int index, engine::Transform* parent,
                          engine::Material* fill = nullptr);

// Every look of the family under a new object `name` below parent, with a
// SkinPreview_ActiveInactive on it that shows the worn look and follows changes.
SkinPreview_ActiveInactive* BuildLooks(engine::World& w, SkinType type, engine::Transform* parent, const char* name,
                                       engine::Material* fill = nullptr);

// Draws the icon of every look from the same parts and adds it to the sprite
// registry under the names Const.Sprites lists (the configured names, or
// "helmet_NN" / "balloon_NN" before the configuration is loaded). Once per run.
void RegisterSkinIcons();

// The icon's pixels (straight-alpha RGBA, first row at the top), size x size.
std::vector<unsigned char> DrawLookIcon(SkinType type, int index, int size);

} // namespace game::content
