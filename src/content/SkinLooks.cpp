/*
 * Defines every helmet and balloon look as a list of primitive shapes, then uses the same lists
 * for the scene models and for the icons drawn on the CPU. LookDefs builds both lists on first
 * use, and a look's position in its list is the index used everywhere else here. BuildLook and
 * BuildLooks turn the parts into child objects whose materials come from a cache that lasts for
 * one call. DrawLookIcon sends the parts through Render, which turns them into view-space
 * triangles, rasterises them with a depth buffer and averages the result down. RegisterSkinIcons
 * must run before those icons can be found by name among the sprites.
 */
#include "content/SkinLooks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Sprites.h"
#include "persistence/Const.h"
#include "persistence/SkinPreview_ActiveInactive.h"
#include "persistence/Storage.h"

namespace game::content {
namespace {

using engine::Object;
using P = engine::PrimitiveType;
using glm::vec3;
using glm::vec4;

// The palette the looks share, so the families read as one set.
constexpr vec4 kRed{0.93f, 0.27f, 0.3f, 1.0f};
constexpr vec4 kVisor{0.97f, 0.97f, 1.0f, 1.0f};
constexpr vec4 kNavy{0.16f, 0.24f, 0.52f, 1.0f};
constexpr vec4 kBlack{0.1f, 0.1f, 0.12f, 1.0f};
constexpr vec4 kCharcoal{0.18f, 0.18f, 0.22f, 1.0f};
constexpr vec4 kGold{1.0f, 0.78f, 0.16f, 1.0f};
constexpr vec4 kSteel{0.62f, 0.66f, 0.72f, 1.0f};
constexpr vec4 kSilver{0.82f, 0.84f, 0.9f, 1.0f};
constexpr vec4 kLeather{0.55f, 0.34f, 0.16f, 1.0f};
constexpr vec4 kDarkLeather{0.3f, 0.18f, 0.08f, 1.0f};
constexpr vec4 kIvory{0.97f, 0.93f, 0.8f, 1.0f};
constexpr vec4 kWhite{0.97f, 0.97f, 0.97f, 1.0f};
constexpr vec4 kPink{1.0f, 0.45f, 0.72f, 1.0f};
constexpr vec4 kSoftPink{1.0f, 0.72f, 0.82f, 1.0f};
constexpr vec4 kYellow{1.0f, 0.86f, 0.18f, 1.0f};
constexpr vec4 kCyan{0.3f, 0.85f, 1.0f, 1.0f};
constexpr vec4 kOrange{1.0f, 0.58f, 0.18f, 1.0f};
constexpr vec4 kGreen{0.36f, 0.82f, 0.32f, 1.0f};
constexpr vec4 kLime{0.55f, 0.95f, 0.3f, 1.0f};
constexpr vec4 kMagenta{0.95f, 0.3f, 0.8f, 1.0f};
constexpr vec4 kPurple{0.42f, 0.24f, 0.78f, 1.0f};
constexpr vec4 kBlue{0.2f, 0.5f, 0.95f, 1.0f};
constexpr vec4 kMushroomRed{0.88f, 0.14f, 0.14f, 1.0f};
// The one palette colour with alpha below 1. That alpha makes MaterialCache mark the material
// transparent and makes Render hold the part back for its second pass.
constexpr vec4 kShine{1.0f, 1.0f, 1.0f, 0.85f};
constexpr vec4 kSkin{1.0f, 0.82f, 0.66f, 1.0f};

// Takes the colour before the turn, while LookPart stores the turn before the colour, so the two
// lists must not be mixed up. Turns are in degrees.
LookPart Part(P type, vec3 at, vec3 scale, vec4 color, vec3 euler = vec3(0.0f), LookPaint paint = LookPaint::Lit) {
    return LookPart{type, at, scale, euler, color, paint};
}
// Unlit, so the highlight keeps the same brightness whichever way the look is turned.
LookPart Shine(vec3 at, vec3 scale) { return Part(P::Sphere, at, scale, kShine, vec3(0.0f), LookPaint::Unlit); }

// Left and right copies of a part: x and the z turn mirrored.
void Pair(std::vector<LookPart>& parts, LookPart p) {
    parts.push_back(p);
    // Mirroring across the x = 0 plane reverses turns about y and z but leaves a turn about x as
    // it is. The Viking horn at x 0.26 with a z turn of -58 gets a twin at x -0.26 with +58, so
    // both lean outwards.
    p.at.x = -p.at.x;
    p.euler.y = -p.euler.y;
    p.euler.z = -p.euler.z;
    parts.push_back(p);
}

// The head the helmets sit on: a sphere of radius 0.25 centred 0.26 above the pivot.
constexpr float kHeadY = 0.26f;
// Part scales are full widths, so the head itself is drawn with a scale of 2 * kHeadR = 0.5. The
// mohawk and the helmet icons both depend on this head, so a change here moves both, while the
// other helmets have their positions written out and would need refitting.
constexpr float kHeadR = 0.25f;

// Helmets face +z, with visors and badges at positive z. The order of the add calls fixes each
// look's index, so a look inserted in the middle shifts the index of all that follow; new ones
// belong at the end.
std::vector<LookDef> BuildHelmets() {
    std::vector<LookDef> looks;
    auto add = [&](std::string_view name, std::vector<LookPart> parts) { looks.push_back({name, std::move(parts)}); };

    // 0: the racing helmet every runner starts with.
    add("Racer", {Part(P::Sphere, {0, 0.36f, -0.02f}, {0.58f, 0.42f, 0.6f}, kRed),
                  Part(P::Box, {0, 0.34f, 0.27f}, {0.42f, 0.05f, 0.16f}, kRed, {-12, 0, 0}),
                  Part(P::Box, {0, 0.24f, 0.22f}, {0.4f, 0.1f, 0.08f}, kVisor)});
    add("Police", {Part(P::Cylinder, {0, 0.46f, 0}, {0.54f, 0.07f, 0.54f}, kNavy),
                   Part(P::Sphere, {0, 0.54f, 0.02f}, {0.64f, 0.18f, 0.66f}, kNavy),
                   Part(P::Cylinder, {0, 0.42f, 0}, {0.55f, 0.03f, 0.55f}, kWhite),
                   Part(P::Box, {0, 0.41f, 0.27f}, {0.44f, 0.04f, 0.2f}, kBlack, {-10, 0, 0}),
                   Part(P::Box, {0, 0.5f, 0.3f}, {0.12f, 0.12f, 0.03f}, kGold)});
    {
        std::vector<LookPart> p{Part(P::Sphere, {0, 0.36f, 0}, {0.58f, 0.48f, 0.58f}, kSteel),
                                Part(P::Cylinder, {0, 0.33f, 0}, {0.6f, 0.03f, 0.6f}, kGold),
                                Part(P::Box, {0, 0.25f, 0.28f}, {0.06f, 0.16f, 0.04f}, kSteel)};
        Pair(p, Part(P::Cone, {0.26f, 0.44f, 0}, {0.13f, 0.34f, 0.13f}, kIvory, {0, 0, -58}));
        add("Viking", std::move(p));
    }
    // The dark glass is narrower than the white shell but moved 0.11 forward. Its front reaches z
    // 0.35 against the shell's 0.33, so it shows only as a window at the front.
    add("Astronaut", {Part(P::Sphere, {0, 0.3f, 0}, {0.66f, 0.64f, 0.66f}, kWhite),
                      Part(P::Sphere, {0, 0.28f, 0.11f}, {0.5f, 0.4f, 0.48f}, {0.12f, 0.18f, 0.4f, 1.0f}),
                      Shine({-0.1f, 0.36f, 0.34f}, {0.09f, 0.06f, 0.03f}),
                      Part(P::Cylinder, {0.17f, 0.64f, 0}, {0.025f, 0.08f, 0.025f}, kSteel),
                      Part(P::Sphere, {0.17f, 0.74f, 0}, glm::vec3(0.08f), kRed)});
    {
        std::vector<LookPart> p{Part(P::Cylinder, {0, 0.5f, 0}, {0.46f, 0.08f, 0.46f}, kGold)};
        for (int i = 0; i < 5; ++i) {
            // Five spikes stand 72 degrees apart. Sine goes to x and cosine to z, so the first one
            // is at the front, (0, 0.57, 0.19), right behind the red jewel.
            const float a = glm::radians(72.0f * static_cast<float>(i));
            const vec3 at{0.19f * std::sin(a), 0.57f, 0.19f * std::cos(a)};
            p.push_back(Part(P::Cone, at, {0.12f, 0.2f, 0.12f}, kGold));
            // A cone stands on its position with the tip one y scale higher. The spike ends at
            // 0.57 + 0.2 = 0.77, and the ball centred at 0.78 caps it.
            p.push_back(Part(P::Sphere, at + vec3(0, 0.21f, 0), vec3(0.06f), kGold));
        }
        p.push_back(Part(P::Sphere, {0, 0.5f, 0.23f}, {0.09f, 0.09f, 0.05f}, kRed));
        p.push_back(Part(P::Sphere, {0.23f, 0.5f, 0}, {0.05f, 0.08f, 0.08f}, kBlue));
        p.push_back(Part(P::Sphere, {-0.23f, 0.5f, 0}, {0.05f, 0.08f, 0.08f}, kBlue));
        add("Crown", std::move(p));
    }
    add("Cowboy", {Part(P::Cylinder, {0, 0.45f, 0}, {0.98f, 0.02f, 0.86f}, kLeather),
                   Part(P::Cylinder, {0, 0.56f, 0}, {0.46f, 0.11f, 0.42f}, kLeather),
                   Part(P::Sphere, {0, 0.66f, 0}, {0.46f, 0.12f, 0.42f}, kLeather),
                   Part(P::Cylinder, {0, 0.49f, 0}, {0.47f, 0.035f, 0.43f}, kDarkLeather),
                   Part(P::Box, {0.45f, 0.5f, 0}, {0.06f, 0.1f, 0.5f}, kLeather, {0, 0, 25}),
                   Part(P::Box, {-0.45f, 0.5f, 0}, {0.06f, 0.1f, 0.5f}, kLeather, {0, 0, -25})});
    // A cylinder's y scale is half its height. The tube centred at 0.69 with 0.21 runs from 0.48
    // to 0.9, so it starts right on the brim at 0.47.
    add("Top hat", {Part(P::Cylinder, {0, 0.47f, 0}, {0.72f, 0.02f, 0.72f}, kCharcoal),
                    Part(P::Cylinder, {0, 0.69f, 0}, {0.42f, 0.21f, 0.42f}, kCharcoal),
                    Part(P::Cylinder, {0, 0.53f, 0}, {0.43f, 0.045f, 0.43f}, kRed)});
    add("Chef", {Part(P::Cylinder, {0, 0.49f, 0}, {0.5f, 0.09f, 0.5f}, kWhite),
                 Part(P::Sphere, {0, 0.72f, 0}, {0.52f, 0.36f, 0.52f}, kWhite),
                 Part(P::Sphere, {-0.15f, 0.67f, 0}, glm::vec3(0.32f), kWhite),
                 Part(P::Sphere, {0.15f, 0.67f, 0}, glm::vec3(0.32f), kWhite),
                 Part(P::Sphere, {0, 0.67f, 0.13f}, glm::vec3(0.3f), kWhite),
                 Part(P::Sphere, {0, 0.67f, -0.13f}, glm::vec3(0.3f), kWhite)});
    add("Party", {Part(P::Cone, {0, 0.45f, 0}, {0.38f, 0.52f, 0.38f}, kPink),
                  Part(P::Cylinder, {0, 0.58f, 0}, {0.29f, 0.025f, 0.29f}, kYellow),
                  Part(P::Cylinder, {0, 0.72f, 0}, {0.19f, 0.022f, 0.19f}, kCyan),
                  Part(P::Sphere, {0, 0.97f, 0}, glm::vec3(0.13f), kYellow)});
    {
        std::vector<LookPart> p{Part(P::Cylinder, {0, 0.5f, 0}, {0.5f, 0.03f, 0.5f}, kPink)};
        Pair(p, Part(P::Capsule, {0.1f, 0.72f, 0}, {0.11f, 0.2f, 0.07f}, kWhite, {0, 0, -12}));
        // Same x, height and lean as the white ear, but 0.03 further forward. Its front reaches
        // 0.045 against the ear's 0.035, so the pink shows from the front and stays buried at the
        // back.
        Pair(p, Part(P::Capsule, {0.1f, 0.72f, 0.03f}, {0.055f, 0.15f, 0.03f}, kSoftPink, {0, 0, -12}));
        add("Bunny", std::move(p));
    }
    {
        std::vector<LookPart> p{Part(P::Sphere, {0, 0.4f, -0.01f}, {0.57f, 0.36f, 0.57f}, kOrange)};
        Pair(p, Part(P::Cone, {0.16f, 0.5f, 0}, {0.18f, 0.22f, 0.1f}, kOrange, {0, 0, -20}));
        Pair(p, Part(P::Cone, {0.16f, 0.51f, 0.035f}, {0.1f, 0.15f, 0.05f}, kSoftPink, {0, 0, -20}));
        add("Cat", std::move(p));
    }
    add("Knight", {Part(P::Sphere, {0, 0.31f, 0}, {0.62f, 0.62f, 0.62f}, kSilver),
                   Part(P::Box, {0, 0.3f, 0.29f}, {0.36f, 0.045f, 0.05f}, kBlack),
                   Part(P::Box, {0, 0.21f, 0.29f}, {0.045f, 0.13f, 0.05f}, kBlack),
                   Part(P::Sphere, {0, 0.66f, 0.06f}, glm::vec3(0.15f), kRed),
                   Part(P::Sphere, {0, 0.7f, -0.08f}, glm::vec3(0.17f), kRed),
                   Part(P::Sphere, {0, 0.64f, -0.22f}, glm::vec3(0.15f), kRed)});
    // The coloured bands are thin spheres with the same centre as the cap and 0.01 larger in
    // height and length. That small excess lets them break through as stripes; at equal size the
    // surfaces would fight for the same depth.
    add("Propeller", {Part(P::Sphere, {0, 0.38f, 0}, {0.56f, 0.38f, 0.56f}, kBlue),
                      Part(P::Sphere, {0, 0.38f, 0}, {0.57f, 0.39f, 0.2f}, kYellow),
                      Part(P::Sphere, {0, 0.38f, 0}, {0.2f, 0.39f, 0.57f}, kRed),
                      Part(P::Cylinder, {0, 0.6f, 0}, {0.03f, 0.05f, 0.03f}, kSteel),
                      Part(P::Box, {0, 0.65f, 0}, {0.56f, 0.02f, 0.09f}, kRed, {0, 30, 0}),
                      Part(P::Box, {0, 0.65f, 0}, {0.56f, 0.02f, 0.09f}, kGreen, {0, 120, 0}),
                      Part(P::Sphere, {0, 0.66f, 0}, glm::vec3(0.08f), kYellow)});
    {
        // The cap's top is at 0.45 + 0.22 = 0.67. Dots are centred close to the surface, the first
        // at 0.665, so about half of each flat sphere stands out. Resizing the cap means moving
        // the dots too.
        std::vector<LookPart> p{Part(P::Sphere, {0, 0.45f, 0}, {0.82f, 0.44f, 0.82f}, kMushroomRed)};
        const vec3 dots[] = {{0, 0.665f, 0},       {0.22f, 0.61f, 0.15f}, {-0.25f, 0.59f, -0.1f},
                             {0.05f, 0.6f, -0.27f}, {-0.13f, 0.61f, 0.24f}, {0.3f, 0.54f, -0.18f},
                             {-0.33f, 0.52f, 0.12f}};
        for (const vec3& d : dots) p.push_back(Part(P::Sphere, d, {0.12f, 0.06f, 0.12f}, kWhite));
        add("Mushroom", std::move(p));
    }
    {
        std::vector<LookPart> p{Part(P::Box, {0, 0.3f, 0.245f}, {0.44f, 0.08f, 0.04f}, kBlack)};
        for (int i = 0; i < 5; ++i) {
            const float z = 0.18f - 0.09f * static_cast<float>(i);
            // Places each spike on the head's curve, sunk 0.03 so that no gap shows at its base,
            // and tilts it to point away from the head's centre. For i = 0, z is 0.18, y is 0.26 +
            // 0.173 - 0.03 = 0.403 and the tilt is about 46 degrees; for i = 2 the spike stands
            // upright at 0.48. z must stay within kHeadR, or the square root and the arcsine both
            // give NaN.
            const float y = kHeadY + std::sqrt(kHeadR * kHeadR - z * z) - 0.03f;
            const float tilt = glm::degrees(std::asin(z / kHeadR));
            p.push_back(Part(P::Cone, {0, y, z}, {0.06f, 0.26f, 0.13f}, i % 2 == 0 ? kLime : kMagenta, {tilt, 0, 0}));
        }
        add("Mohawk", std::move(p));
    }
    {
        std::vector<LookPart> p;
        for (int i = 0; i < 14; ++i) {
            // Fourteen balls on a circle of radius 0.21 have centres about 0.093 apart. With a
            // width of 0.085 they read as a ring of beads that almost touch; fewer balls would
            // need to be larger.
            const float a = glm::radians(360.0f / 14.0f * static_cast<float>(i));
            p.push_back(Part(P::Sphere, {0.21f * std::sin(a), 0.74f, 0.21f * std::cos(a)}, vec3(0.085f), kGold));
        }
        p.push_back(Part(P::Sphere, {0, 0.42f, -0.01f}, {0.54f, 0.3f, 0.54f}, kWhite));
        add("Halo", std::move(p));
    }
    {
        std::vector<LookPart> p{Part(P::Sphere, {0, 0.38f, 0}, {0.58f, 0.4f, 0.58f}, kGreen)};
        Pair(p, Part(P::Sphere, {0.13f, 0.58f, 0.06f}, vec3(0.18f), kWhite));
        Pair(p, Part(P::Sphere, {0.13f, 0.6f, 0.14f}, vec3(0.08f), kBlack));
        add("Frog", std::move(p));
    }
    // The cone leans back by 10 degrees and narrows upwards, so the stars move from z 0.15 to 0.06
    // to -0.04 as they climb. Changing the lean or the width leaves them floating or buried.
    add("Wizard", {Part(P::Cylinder, {0, 0.46f, 0}, {0.82f, 0.02f, 0.82f}, kPurple),
                   Part(P::Cone, {0, 0.47f, 0}, {0.46f, 0.72f, 0.46f}, kPurple, {-10, 0, 0}),
                   Part(P::Cylinder, {0, 0.5f, 0}, {0.47f, 0.03f, 0.47f}, kYellow),
                   Part(P::Sphere, {0.1f, 0.63f, 0.15f}, vec3(0.07f), kYellow),
                   Part(P::Sphere, {-0.11f, 0.76f, 0.06f}, vec3(0.06f), kYellow),
                   Part(P::Sphere, {0.04f, 0.9f, -0.04f}, vec3(0.05f), kYellow)});
    return looks;
}

// A point on the balloon body's surface (an ellipsoid centred 0.55 up, half-size
// 0.5 x 0.56 x 0.5), on the side the gameplay camera sees, pushed out a little.
vec3 OnBalloonFace(float x, float y, float out = 0.02f) {
    // Solves the ellipsoid for depth at the given x and y. At (0, 0.55) both u and v are 0, w is 1
    // and z is -(0.5 + 0.02) = -0.52. Outside the outline the root would be of a negative number,
    // so it is held at 0 and the point lands at z = -out. The push runs along z, not along the
    // surface normal, and a negative out sinks the point into the body.
    const float u = x / 0.5f, v = (y - 0.55f) / 0.56f;
    const float w = std::sqrt(std::max(0.0f, 1.0f - u * u - v * v));
    return {x, y, -(0.5f * w + out)};
}

// Balloons face -z, the opposite way to helmets, and hang above a pivot near the knot. As with the
// helmets, the order of the add calls is the index. Index 0 is the only look that uses
// LookPaint::Fill.
std::vector<LookDef> BuildBalloons() {
    std::vector<LookDef> looks;
    auto add = [&](std::string_view name, std::vector<LookPart> parts) { looks.push_back({name, std::move(parts)}); };
    // The half turn about x makes the cone point down. Looks of another shape, such as the heart
    // and the rocket, bring their own lower end instead.
    auto knot = [](vec4 c, LookPaint paint = LookPaint::Lit) {
        return Part(P::Cone, {0, -0.04f, 0}, {0.16f, 0.14f, 0.16f}, c, {180, 0, 0}, paint);
    };

    // 0: the classic balloon, coloured by how full it is.
    add("Classic", {Part(P::Sphere, {0, 0.55f, 0}, {1.0f, 1.12f, 1.0f}, vec4(1.0f), {}, LookPaint::Fill),
                    knot(vec4(1.0f), LookPaint::Fill), Shine({-0.22f, 0.82f, -0.36f}, {0.18f, 0.26f, 0.1f})});
    {
        const vec4 heart{1.0f, 0.22f, 0.42f, 1.0f};
        // Upside down, the cone has its wide end at 0.66 and its tip at 0.66 - 0.68 = -0.02,
        // exactly where the small knot is placed. The pair of spheres covers the wide end and
        // forms the two lobes.
        std::vector<LookPart> p{Part(P::Cone, {0, 0.66f, 0}, {1.02f, 0.68f, 0.5f}, heart, {180, 0, 0})};
        Pair(p, Part(P::Sphere, {0.24f, 0.76f, 0}, {0.56f, 0.56f, 0.5f}, heart));
        p.push_back(Part(P::Cone, {0, -0.02f, 0}, {0.14f, 0.12f, 0.14f}, heart, {180, 0, 0}));
        p.push_back(Shine({-0.3f, 0.86f, -0.26f}, {0.12f, 0.18f, 0.08f}));
        add("Heart", std::move(p));
    }
    // Each coloured sphere is a thin upright disc, slightly taller and deeper than the white ball,
    // so only its rim shows. A rim appears on both sides of the ball, so three discs 60 degrees
    // apart give six stripes.
    add("Beach ball", {Part(P::Sphere, {0, 0.55f, 0}, {1.0f, 1.05f, 1.0f}, kWhite),
                       Part(P::Sphere, {0, 0.55f, 0}, {0.3f, 1.07f, 1.02f}, kRed),
                       Part(P::Sphere, {0, 0.55f, 0}, {0.3f, 1.07f, 1.02f}, kBlue, {0, 60, 0}),
                       Part(P::Sphere, {0, 0.55f, 0}, {0.3f, 1.07f, 1.02f}, kYellow, {0, 120, 0}),
                       Part(P::Sphere, {0, 1.08f, 0}, {0.16f, 0.04f, 0.16f}, kWhite), knot(kWhite),
                       Shine({-0.24f, 0.8f, -0.36f}, {0.16f, 0.22f, 0.1f})});
    {
        std::vector<LookPart> p{Part(P::Sphere, {0, 0.55f, 0}, {1.0f, 1.12f, 1.0f}, kYellow)};
        Pair(p, Part(P::Sphere, OnBalloonFace(0.16f, 0.7f), {0.1f, 0.17f, 0.06f}, kBlack));
        Pair(p, Part(P::Sphere, OnBalloonFace(0.28f, 0.5f, 0.0f), {0.14f, 0.09f, 0.05f}, kSoftPink));
        // Five dots from -60 to 60 degrees form the mouth. The middle one is lowest, at y 0.56 -
        // 0.16 = 0.4, and the outer ones rise to 0.48 at x of about 0.17 either side, which makes
        // the curve a smile.
        for (int i = -2; i <= 2; ++i) {
            const float a = glm::radians(30.0f * static_cast<float>(i));
            p.push_back(Part(P::Sphere, OnBalloonFace(0.2f * std::sin(a), 0.56f - 0.16f * std::cos(a)), vec3(0.075f), kBlack));
        }
        p.push_back(knot(kYellow));
        p.push_back(Shine({-0.3f, 0.86f, -0.28f}, {0.12f, 0.18f, 0.08f}));
        add("Smiley", std::move(p));
    }
    {
        const vec4 fur{0.66f, 0.42f, 0.24f, 1.0f};
        const vec4 tan{0.94f, 0.8f, 0.6f, 1.0f};
        std::vector<LookPart> p{Part(P::Sphere, {0, 0.55f, 0}, {1.0f, 1.02f, 0.95f}, fur)};
        Pair(p, Part(P::Sphere, {0.34f, 0.98f, 0}, {0.36f, 0.36f, 0.24f}, fur));
        Pair(p, Part(P::Sphere, {0.34f, 0.98f, -0.09f}, {0.2f, 0.2f, 0.1f}, tan));
        // The snout is sunk by 0.06 so that it bulges out of the face, and the nose is pushed out
        // by 0.06 so that the snout does not swallow it.
        p.push_back(Part(P::Sphere, OnBalloonFace(0.0f, 0.42f, -0.06f), {0.44f, 0.32f, 0.2f}, tan));
        p.push_back(Part(P::Sphere, OnBalloonFace(0.0f, 0.49f, 0.06f), {0.15f, 0.1f, 0.08f}, kBlack));
        Pair(p, Part(P::Sphere, OnBalloonFace(0.17f, 0.7f), {0.09f, 0.11f, 0.05f}, kBlack));
        p.push_back(knot(fur));
        add("Bear", std::move(p));
    }
    {
        std::vector<LookPart> p{Part(P::Capsule, {0, 0.58f, 0}, {0.62f, 0.5f, 0.62f}, kSilver),
                                Part(P::Cone, {0, 0.96f, 0}, {0.6f, 0.46f, 0.6f}, kRed),
                                Part(P::Sphere, {0, 0.7f, -0.29f}, {0.26f, 0.26f, 0.08f}, kCyan),
                                Part(P::Cylinder, {0, 0.7f, -0.27f}, {0.3f, 0.01f, 0.3f}, kSteel, {90, 0, 0}),
                                Part(P::Cone, {0, 0.02f, 0}, {0.3f, 0.12f, 0.3f}, kSteel, {180, 0, 0})};
        Pair(p, Part(P::Box, {0.33f, 0.28f, 0}, {0.07f, 0.36f, 0.28f}, kRed, {0, 0, -12}));
        // Pair mirrors x only, so the fin at the back is written out by hand: the side fin with x
        // and z swapped, leaning about x instead of z.
        p.push_back(Part(P::Box, {0, 0.28f, 0.33f}, {0.28f, 0.36f, 0.07f}, kRed, {12, 0, 0}));
        add("Rocket", std::move(p));
    }
    {
        const vec4 stripe{0.98f, 0.95f, 0.9f, 1.0f};
        // The fish swims towards -x and has a single eye, on the -z side that the camera sees. The
        // tail cone's 90 degree turn points its tip back at the body: from x 0.86 it reaches 0.86
        // - 0.42 = 0.44, inside the half-width of 0.5, so the two join.
        std::vector<LookPart> p{Part(P::Sphere, {0, 0.55f, 0}, {1.0f, 0.8f, 0.72f}, kOrange),
                                Part(P::Sphere, {0.05f, 0.55f, 0}, {0.14f, 0.82f, 0.74f}, stripe),
                                Part(P::Sphere, {0.25f, 0.55f, 0}, {0.12f, 0.7f, 0.64f}, stripe),
                                Part(P::Cone, {0.86f, 0.55f, 0}, {0.55f, 0.42f, 0.18f}, kOrange, {0, 0, 90}),
                                Part(P::Cone, {0, 0.86f, 0}, {0.34f, 0.22f, 0.1f}, kOrange, {0, 0, 8}),
                                Part(P::Sphere, {-0.27f, 0.63f, -0.26f}, {0.17f, 0.17f, 0.08f}, kWhite),
                                Part(P::Sphere, {-0.29f, 0.63f, -0.3f}, {0.08f, 0.09f, 0.04f}, kBlack),
                                knot(kOrange),
                                Shine({-0.1f, 0.8f, -0.3f}, {0.14f, 0.1f, 0.06f})};
        add("Fish", std::move(p));
    }
    {
        const vec4 planet{0.56f, 0.36f, 0.95f, 1.0f};
        const vec4 crater{0.42f, 0.24f, 0.8f, 1.0f};
        // Both rings are full discs through the planet and must share one tilt, or they would cut
        // through each other. The inner one is slightly thicker, 0.02 against 0.015, so its colour
        // covers the outer disc where they overlap. The craters use a negative push because the
        // planet's radius of 0.475 is smaller than the ellipsoid OnBalloonFace assumes.
        add("Planet", {Part(P::Sphere, {0, 0.55f, 0}, vec3(0.95f), planet),
                       Part(P::Cylinder, {0, 0.55f, 0}, {1.6f, 0.015f, 1.6f}, {1.0f, 0.8f, 0.4f, 1.0f}, {-18, 0, 16}),
                       Part(P::Cylinder, {0, 0.55f, 0}, {1.25f, 0.02f, 1.25f}, {0.95f, 0.55f, 0.3f, 1.0f}, {-18, 0, 16}),
                       Part(P::Sphere, OnBalloonFace(0.18f, 0.86f, -0.03f), {0.16f, 0.12f, 0.08f}, crater),
                       Part(P::Sphere, OnBalloonFace(-0.22f, 0.32f, -0.03f), {0.12f, 0.1f, 0.06f}, crater),
                       knot(planet), Shine({-0.22f, 0.82f, -0.33f}, {0.14f, 0.2f, 0.08f})});
    }
    add("Diamond", {Part(P::Gem, {0, 0.62f, 0}, {1.15f, 1.3f, 1.15f}, kCyan, {0, 22, 0}),
                    Shine({-0.18f, 0.86f, -0.3f}, {0.1f, 0.1f, 0.05f}), Shine({0.2f, 0.5f, -0.36f}, {0.06f, 0.06f, 0.04f})});
    return looks;
}

// Position, scale and turn are set relative to the parent, so a whole look follows its root. The
// material is null only when a Fill part is built without a fill material; the renderer then keeps
// what it was created with.
Object* MakeLookPart(engine::World& w, engine::Transform* parent, const LookPart& part, engine::Material* material) {
    Object* o = w.CreateObject(std::string(engine::PrimitiveName(part.type)), parent);
    o->transform()->SetLocalPosition(part.at);
    o->transform()->SetLocalScale(part.scale);
    o->transform()->SetLocalEulerAngles(part.euler);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(part.type);
    if (material != nullptr) r->SetSharedMaterial(material);
    return o;
}

// One material per colour and paint within a build, so a character's looks share.
class MaterialCache {
public:
    MaterialCache(engine::World& w, engine::Material* fill) : w_(w), fill_(fill) {}
    engine::Material* For(const LookPart& p) {
        // Must come before the lookup: a Fill part's own colour is ignored, and its material
        // belongs to the caller and must not be recoloured or cached here.
        if (p.paint == LookPaint::Fill) return fill_;
        // Colours are compared by exact float value, so even a tiny difference makes a new
        // material. The paint is in the key because a lit and an unlit part of the same colour
        // need different shaders.
        const auto key = std::make_tuple(p.paint == LookPaint::Unlit, p.color.r, p.color.g, p.color.b, p.color.a);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        // The world takes ownership and the cache keeps plain pointers, so the cache can go away
        // after the build while the renderers still use the materials.
        auto* m = w_.AddAsset(std::make_unique<engine::Material>("Look"));
        m->SetColor("_Color", p.color);
        m->shader = p.paint == LookPaint::Unlit ? engine::Material::Shader::Unlit : engine::Material::Shader::Lit;
        m->transparent = p.color.a < 1.0f;
        cache_.emplace(key, m);
        return m;
    }

private:
    engine::World& w_;
    // May be null; it is handed on as it is.
    engine::Material* fill_;
    std::map<std::tuple<bool, float, float, float, float>, engine::Material*> cache_;
};

// The parts become children of one object named after the look, so a single SetActive on the
// returned root shows or hides all of it. Passing the same cache for several looks is what lets
// them share materials.
Object* BuildLookWith(engine::World& w, const LookDef& look, engine::Transform* parent, MaterialCache& materials) {
    Object* root = w.CreateObject(std::string(look.name), parent);
    for (const LookPart& p : look.parts) MakeLookPart(w, root->transform(), p, materials.For(p));
    return root;
}

// --- Icons: the look's own meshes, drawn on the CPU --------------------------------

struct Raster {
    // Edge length in samples of the enlarged square, not in pixels of the finished icon. Both
    // arrays hold size * size entries, row by row from the top.
    int size;
    // A larger value is nearer the viewer, so the buffer has to start at a very low number.
    std::vector<float> depth;
    std::vector<vec4> color; // premultiplied
};

// Angles in degrees. The look is turned, while the viewer stays put on the +z side.
struct IconView {
    float yaw, pitch;
};

// Expects a unit normal in view space. The light is fixed relative to the viewer, at the upper
// left and in front, so icons match whatever their angle. A side turned away from the light keeps
// half its colour; one facing it gets 0.5 + 0.62 = 1.12 times the colour, so the clamp is needed.
vec3 Shade(const vec3& base, const vec3& normal) {
    const vec3 light = glm::normalize(vec3(-0.45f, 0.65f, 0.6f));
    const float diffuse = std::max(0.0f, glm::dot(normal, light));
    const vec3 half = glm::normalize(light + vec3(0, 0, 1));
    const float highlight = std::pow(std::max(0.0f, glm::dot(normal, half)), 24.0f) * 0.25f;
    return glm::clamp(base * (0.5f + 0.62f * diffuse) + vec3(highlight), 0.0f, 1.0f);
}

// Corners after the view turn but before scaling to pixels, with +z towards the viewer. Each
// corner has its own normal, so shading blends smoothly across the face.
struct ViewTriangle {
    std::array<vec3, 3> p;
    std::array<vec3, 3> n;
};

// Fills one triangle with a flat projection: z is used only for depth and never changes the size.
// The three weights of a sample blend depth and normals between the corners.
void DrawTriangle(Raster& r, const ViewTriangle& t, const vec4& color, bool lit, float scale, vec3 offset) {
    std::array<glm::vec2, 3> s{};
    std::array<float, 3> z{};
    for (int i = 0; i < 3; ++i) {
        // Image rows count downwards while y points up, hence the subtraction.
        s[i] = {t.p[i].x * scale + offset.x, offset.y - t.p[i].y * scale};
        z[i] = t.p[i].z;
    }
    // Twice the area, with a sign that depends on the winding. Dividing the weights by the signed
    // value makes them positive inside for either winding, so both sides of a face are drawn.
    // Triangles seen edge-on are dropped, as they would divide by nearly zero.
    const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
    if (std::abs(area) < 1e-8f) return;
    // Limits the loops to the part of the triangle's bounding box that lies inside the image,
    // which also keeps the index into the buffers in range.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
    const int x1 = std::min(r.size - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
    const int y1 = std::min(r.size - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float w0 = ((s[1].x - px) * (s[2].y - py) - (s[2].x - px) * (s[1].y - py)) / area;
            const float w1 = ((s[2].x - px) * (s[0].y - py) - (s[0].x - px) * (s[2].y - py)) / area;
            const float w2 = 1.0f - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            const float d = w0 * z[0] + w1 * z[1] + w2 * z[2];
            const std::size_t i = static_cast<std::size_t>(y * r.size + x);
            // On equal depth the sample drawn first stays, so for coinciding surfaces the order of
            // the parts decides.
            if (d <= r.depth[i]) continue;
            vec3 rgb{color};
            if (lit) {
                vec3 n = w0 * t.n[0] + w1 * t.n[1] + w2 * t.n[2];
                const float len = glm::length(n);
                n = len > 1e-6f ? n / len : vec3(0, 0, 1);
                if (n.z < 0) n = -n; // the side facing the viewer
                rgb = Shade(rgb, n);
            }
            if (color.a >= 1.0f) {
                r.depth[i] = d;
                r.color[i] = vec4(rgb, 1.0f);
            } else {
                // Highlights lie over what is drawn, without hiding what is drawn later.
                const vec4 src(rgb * color.a, color.a);
                // Both colours are already multiplied by alpha, so the one formula serves colour
                // and alpha. White at 0.85 over a solid 0.4 gives 0.85 + 0.4 * 0.15 = 0.91, and
                // alpha stays 1.
                r.color[i] = src + r.color[i] * (1.0f - color.a);
            }
        }
}

std::vector<ViewTriangle> Triangles(const LookPart& part, const glm::mat4& view) {
    // Applied from right to left: scale, turn, move. Scaling last would skew turned parts and
    // shift their positions.
    const glm::mat4 model = glm::translate(glm::mat4(1.0f), part.at) * glm::mat4_cast(engine::EulerToQuat(part.euler)) *
                            glm::scale(glm::mat4(1.0f), part.scale);
    const glm::mat4 m = view * model;
    // Most parts are stretched unevenly, and the plain matrix would tilt their normals off the
    // surface. The inverse transpose keeps them at right angles, but it needs every scale
    // component to be non-zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    const auto mesh = engine::Mesh::Primitive(part.type);
    std::vector<ViewTriangle> out;
    out.reserve(mesh->TriangleCount());
    for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        ViewTriangle t;
        for (int k = 0; k < 3; ++k) {
            const engine::MeshVertex& v = mesh->vertices[mesh->indices[i + static_cast<std::size_t>(k)]];
            t.p[static_cast<std::size_t>(k)] = vec3(m * vec4(v.position, 1.0f));
            t.n[static_cast<std::size_t>(k)] = glm::normalize(normalMatrix * v.normal);
        }
        out.push_back(t);
    }
    return out;
}

std::vector<unsigned char> Render(const std::vector<LookPart>& parts, IconView viewAngles, int size) {
    constexpr int kSuper = 3;
    // Three samples each way give nine per pixel for smooth edges: a 112 pixel icon is drawn at
    // 336.
    const int big = size * kSuper;
    const glm::mat4 view = glm::mat4_cast(engine::EulerToQuat({viewAngles.pitch, viewAngles.yaw, 0.0f}));

    std::vector<std::pair<std::vector<ViewTriangle>, const LookPart*>> meshes;
    vec3 lo(1e9f), hi(-1e9f);
    for (const LookPart& p : parts) {
        // Keeps a pointer to the part, so the caller's list must stay unchanged until drawing
        // ends. All parts are transformed before any is drawn, because the scale depends on the
        // bounds of the whole look.
        meshes.emplace_back(Triangles(p, view), &p);
        for (const ViewTriangle& t : meshes.back().first)
            for (const vec3& v : t.p) {
                lo = glm::min(lo, v);
                hi = glm::max(hi, v);
            }
    }
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    // The longer side fills 86 percent of the image, leaving a margin of 7 percent at each end; at
    // 336 samples that is about 289. The lower limit avoids dividing by zero, and with no parts at
    // all the result is simply a transparent icon.
    const float scale = static_cast<float>(big) * 0.86f / std::max(extent, 1e-3f);
    // Moves the middle of the bounds to the middle of the image. The y term is added because
    // DrawTriangle subtracts y.
    const vec3 offset{static_cast<float>(big) * 0.5f - (lo.x + hi.x) * 0.5f * scale,
                      static_cast<float>(big) * 0.5f + (lo.y + hi.y) * 0.5f * scale, 0.0f};

    Raster r{big, std::vector<float>(static_cast<std::size_t>(big * big), -1e9f),
             std::vector<vec4>(static_cast<std::size_t>(big * big), vec4(0.0f))};
    // Solid parts go first and see-through ones second, so highlights blend over finished colours
    // and are hidden where a solid part lies in front, whatever the order in the list.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [tris, part] : meshes) {
            const bool see = part->color.a < 1.0f;
            if (see != (pass == 1)) continue;
            // An icon has no fill material to take a colour from, so Fill parts are painted in a
            // fixed red.
            const vec4 c = part->paint == LookPaint::Fill ? vec4(kRed) : part->color;
            const bool lit = part->paint != LookPaint::Unlit;
            for (const ViewTriangle& t : tris) DrawTriangle(r, t, c, lit, scale, offset);
        }

    std::vector<unsigned char> rgba(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            vec4 sum(0.0f);
            for (int sy = 0; sy < kSuper; ++sy)
                for (int sx = 0; sx < kSuper; ++sx)
                    sum += r.color[static_cast<std::size_t>((y * kSuper + sy) * big + x * kSuper + sx)];
            sum /= static_cast<float>(kSuper * kSuper);
            const float a = std::clamp(sum.a, 0.0f, 1.0f);
            // Averaging is done on premultiplied colour, then alpha is divided out again so that
            // edges do not darken. With 3 of 9 samples covered by a red of 0.93, the sum averages
            // to 0.31 at alpha 0.333, which gives back 0.93 with an alpha byte of 85. Empty pixels
            // skip the division.
            const vec3 rgb = a > 1e-4f ? vec3(sum) / a : vec3(0.0f);
            unsigned char* px = &rgba[static_cast<std::size_t>((y * size + x) * 4)];
            for (int c = 0; c < 3; ++c) px[c] = static_cast<unsigned char>(std::lround(std::clamp(rgb[c], 0.0f, 1.0f) * 255.0f));
            px[3] = static_cast<unsigned char>(std::lround(a * 255.0f));
        }
    return rgba;
}

// Uses the name configured in Storage when the index is within that list, otherwise makes one such
// as "helmet_03". Made-up names are kept in a static map, whose entries do not move as it grows,
// so a returned reference to one stays valid.
const std::string& IconName(SkinType type, int index) {
    static std::map<std::pair<int, int>, std::string> fallback;
    const auto& configured = Storage::FindSkinSpritesByType(type);
    if (index >= 0 && static_cast<std::size_t>(index) < configured.size()) return configured[static_cast<std::size_t>(index)];
    auto& name = fallback[{static_cast<int>(type), index}];
    if (name.empty()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s_%02d", type == SkinType::BALLOON ? "balloon" : "helmet", index);
        name = buf;
    }
    return name;
}

} // namespace

// Both lists are built on the first call and then never change, so references into them can be
// kept. Any type other than BALLOON gets the helmets.
const std::vector<LookDef>& LookDefs(SkinType type) {
    static const std::vector<LookDef> helmets = BuildHelmets();
    static const std::vector<LookDef> balloons = BuildBalloons();
    return type == SkinType::BALLOON ? balloons : helmets;
}

// Each call has its own cache, so looks built by separate calls do not share materials; only the
// fill material passed in can be common to them. The index must lie within the list for the type.
Object* BuildLook(engine::World& w, SkinType type, int index, engine::Transform* parent, engine::Material* fill) {
    const auto& looks = LookDefs(type);
    HD_ASSERT(index >= 0 && static_cast<std::size_t>(index) < looks.size(), "no such look");
    MaterialCache materials(w, fill);
    return BuildLookWith(w, looks[static_cast<std::size_t>(index)], parent, materials);
}

SkinPreview_ActiveInactive* BuildLooks(engine::World& w, SkinType type, engine::Transform* parent, const char* name,
                                       engine::Material* fill) {
    Object* root = w.CreateObject(name, parent);
    MaterialCache materials(w, fill);
    // Every look is built up front in list order, so a child's position under the root equals its
    // look index. All start inactive, so none shows until one is switched on.
    for (const LookDef& look : LookDefs(type)) BuildLookWith(w, look, root->transform(), materials)->SetActive(false);
    auto* preview = root->AddComponent<SkinPreview_ActiveInactive>();
    preview->skinType = type;
    preview->parentOfModelsTransform = root->transform();
    return preview;
}

std::vector<unsigned char> DrawLookIcon(SkinType type, int index, int size) {
    const auto& looks = LookDefs(type);
    HD_ASSERT(index >= 0 && static_cast<std::size_t>(index) < looks.size(), "no such look");
    // A copy, because the list from LookDefs is shared and the head is added to it below.
    std::vector<LookPart> parts = looks[static_cast<std::size_t>(index)].parts;
    // Balloons have their face on -z and the icon is seen from +z, so they need the half turn; the
    // further 18 degrees show them slightly from the side.
    if (type == SkinType::BALLOON) return Render(parts, {180.0f + 18.0f, 8.0f}, size);
    // A helmet is shown on the head it is made for, turned a little, from just above.
    parts.insert(parts.begin(), Part(P::Sphere, {0, kHeadY, 0}, vec3(2 * kHeadR), kSkin));
    return Render(parts, {-24.0f, 14.0f}, size);
}

void RegisterSkinIcons() {
    static bool done = false;
    // Later calls do nothing, so each icon is registered once.
    if (done) return;
    done = true;
    constexpr int kIconSize = 112;
    for (SkinType type : {SkinType::PLAYER_HELMET, SkinType::BALLOON}) {
        const int count = static_cast<int>(LookDefs(type).size());
        // The count comes from the looks, not from the configured names, so looks beyond the
        // configured list still get an icon under a fallback name. The callback runs after this
        // loop has ended, so type and i are captured by value. The size given here must match the
        // one it draws at.
        for (int i = 0; i < count; ++i)
            engine::ui::Sprites::AddDeferred(IconName(type, i), kIconSize, kIconSize,
                                             [type, i] { return DrawLookIcon(type, i, kIconSize); });
    }
}

} // namespace game::content
