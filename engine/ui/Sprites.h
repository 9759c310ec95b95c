#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Draw2D.h"

namespace engine::ui {

// Rows of boxes packed left to right into a texture; a new row opens when one is full.
class ShelfPacker {
public:
    ShelfPacker(int width, int height) : width_(width), height_(height) {}
    // False when the box does not fit.
    bool Pack(int w, int h, int& x, int& y);
    void Reset() { shelfY_ = shelfH_ = cursorX_ = 0; }
    void Grow(int height) { height_ = height; }
    int Height() const { return height_; }

private:
    int width_, height_;
    int shelfY_ = 0, shelfH_ = 0, cursorX_ = 0;
};

// A region of the shared sprite atlas. border (left, bottom, right, top, in pixels)
// is kept unstretched when an image draws it sliced.
struct Sprite {
    std::string name;
    const Texture2D* texture = nullptr;
    // Texture coordinates of the top-left and bottom-right corners: the atlas keeps
    // its top row first and v = 0 is that first row, as GL uploads it.
    glm::vec2 uvTopLeft{0.0f};
    glm::vec2 uvBottomRight{1.0f};
    int width = 0;
    int height = 0;
    glm::vec4 border{0.0f};
    // Texture coordinate of a point given as fractions of the sprite, y up.
    glm::vec2 UV(glm::vec2 f) const {
        return {uvTopLeft.x + (uvBottomRight.x - uvTopLeft.x) * f.x, uvBottomRight.y + (uvTopLeft.y - uvBottomRight.y) * f.y};
    }
    glm::vec2 Size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
};

// The sprites of every screen, by name: the configuration and the templates name
// the sprites they use. All sprites live in one atlas so a screen's images batch
// into few draw calls. The built-in sprites are drawn on first use:
//   "White", "RoundedRect" (sliced, 40 px corners), "RoundedRectSmall" (16 px),
//   "Circle" (sliced as a pill), "Ring", "Check", "Cross", "Plus", "Star", "Gem",
//   "Arrow" (pointing right), "Triangle" (pointing up), "Key", "Heart", "Lock",
//   "Hand" (pointing up, fingertip at the top left of its middle).
class Sprites {
public:
    // nullptr for an unknown name, with one error line per name.
    static const Sprite* Get(std::string_view name);
    static const Sprite* White();
    // Adds (or replaces the pixels of) a sprite from straight-alpha RGBA pixels,
    // first row at the top. Returns nullptr when the atlas is full.
    static const Sprite* Add(std::string name, int width, int height, const std::vector<std::uint8_t>& rgba,
                             glm::vec4 border = glm::vec4(0.0f));
    // A sprite drawn the first time it is asked for: for pictures that cost time to
    // make and are seldom all needed at once (the looks' icons: drawing them all when
    // the first end screen opened froze that screen). A name that is drawn already is
    // left as it is.
    static void AddDeferred(std::string name, int width, int height, std::function<std::vector<std::uint8_t>()> draw);
    static const Texture2D& Atlas();
    // Drawn and deferred sprites alike.
    static std::vector<std::string> Names();
};

} // namespace engine::ui
