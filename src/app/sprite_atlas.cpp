/*
 * Paints the icons in code into one RGBA image when the atlas is constructed. A Shape answers
 * whether a point of the unit cell is inside; Painter samples it for each pixel and blends the
 * colour over what is already there, so the Fill calls of an icon run from back to front. The
 * constructor hands out cells row by row and records each region under its name, which Find then
 * looks up.
 */
#include "app/sprite_atlas.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/math.h"

namespace app {

namespace {

using eng::vec2;
using eng::vec4;

constexpr int kCell = 128;
constexpr int kSamples = 4;  // per axis, for smooth edges

using Shape = std::function<bool(vec2)>;  // inside test in 0..1 cell space, y up

// Reads 0xRRGGBB: 0xf0883a gives 240, 136 and 58 over 255, about 0.94, 0.53 and 0.23.
vec4 Hex(unsigned rgb, float a = 1) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

Shape Circle(vec2 c, float r) {
  return [=](vec2 p) { return glm::length(p - c) <= r; };
}

Shape Ring(vec2 c, float r0, float r1) {
  return [=](vec2 p) {
    const float d = glm::length(p - c);
    return d >= r0 && d <= r1;
  };
}

// A point is inside if it lies within r of the rectangle shrunk by r on each side. From (0.42,
// 0.8) to (0.58, 0.9) with r 0.03, the point (0.425, 0.805) is nearest to (0.45, 0.83), about
// 0.035 away, so the corner leaves it out. r may be at most half the shorter side, or the clamp's
// bounds cross; 0 gives square corners.
Shape RoundRect(vec2 lo, vec2 hi, float r) {
  return [=](vec2 p) {
    const vec2 q = glm::clamp(p, lo + r, hi - r);
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && glm::length(p - q) <= r;
  };
}

// Even-odd test: a ray from the point to the right flips `inside` at each edge it crosses. The
// points may run either way round, and the last joins the first.
Shape Polygon(std::vector<vec2> pts) {
  return [pts = std::move(pts)](vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      // True only for an edge with one end above p and the other not, so a corner shared by two
      // edges isn't counted twice, and a level edge is skipped before the division by its zero
      // height.
      if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
          p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
        inside = !inside;
    }
    return inside;
  };
}

// Paints into one rectangle of the atlas, given in pixels. It keeps a reference to the pixel
// array, which has to outlive it.
class Painter {
 public:
  Painter(std::vector<std::uint8_t>& pixels, int x, int y, int w, int h) : pixels_(pixels), x_(x), y_(y), w_(w), h_(h) {}

  // Paints `color` over the cell where `shape` is, with coverage-smoothed edges.
  void Fill(const Shape& shape, vec4 color) {
    for (int py = 0; py < h_; ++py) {
      for (int px = 0; px < w_; ++px) {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx) {
            // Samples the middle of each of 4 by 4 parts of the pixel. Image rows run down while
            // shapes have y up, hence the 1 minus: the top row of a 128 px cell starts near y
            // 0.999. Dividing by the rectangle's size lets one shape fill any size.
            const vec2 p((px + (sx + 0.5f) / kSamples) / w_, 1 - (py + (sy + 0.5f) / kSamples) / h_);
            hits += shape(p) ? 1 : 0;
          }
        if (hits == 0) continue;
        // Coverage scales the alpha: 8 hits of 16 with alpha 0.6 paint at 0.3.
        const float a = color.a * static_cast<float>(hits) / (kSamples * kSamples);
        std::uint8_t* d = &pixels_[(static_cast<std::size_t>(y_ + py) * SpriteAtlas::kSize + x_ + px) * 4];
        // "Over" with straight alpha.
        const float da = d[3] / 255.0f;
        // On a clear pixel da is 0, so the result is the new colour itself at alpha a, with no
        // dark fringe from the empty pixel's black. White at 0.5 over opaque black gives alpha 1
        // and 0.5, stored as 128.
        const float oa = a + da * (1 - a);
        for (int i = 0; i < 3; ++i) {
          const float dc = d[i] / 255.0f;
          // The test avoids dividing by zero when both the paint and the pixel are fully clear.
          const float oc = oa > 0 ? (color[i] * a + dc * da * (1 - a)) / oa : 0;
          d[i] = static_cast<std::uint8_t>(std::clamp(oc, 0.0f, 1.0f) * 255 + 0.5f);
        }
        d[3] = static_cast<std::uint8_t>(std::clamp(oa, 0.0f, 1.0f) * 255 + 0.5f);
      }
    }
  }

 private:
  std::vector<std::uint8_t>& pixels_;
  int x_, y_, w_, h_;
};

void PaintCoal(Painter& p) {
  const std::vector<vec2> lump = {{0.16f, 0.36f}, {0.3f, 0.2f}, {0.58f, 0.14f}, {0.82f, 0.28f}, {0.88f, 0.52f},
                                  {0.74f, 0.78f}, {0.48f, 0.86f}, {0.24f, 0.72f}};
  // The whole outline goes down first. The lighter facets reuse its corner points, so their outer
  // edges coincide with it; moving a point of the lump means moving it in them too.
  p.Fill(Polygon(lump), Hex(0x2b2930));
  p.Fill(Polygon({{0.24f, 0.72f}, {0.48f, 0.86f}, {0.74f, 0.78f}, {0.56f, 0.58f}, {0.34f, 0.56f}}), Hex(0x55525c));
  p.Fill(Polygon({{0.56f, 0.58f}, {0.74f, 0.78f}, {0.88f, 0.52f}, {0.7f, 0.42f}}), Hex(0x403d46));
  p.Fill(Polygon({{0.36f, 0.7f}, {0.46f, 0.78f}, {0.52f, 0.7f}}), Hex(0x8a8794));
}

void PaintIron(Painter& p) {
  p.Fill(Polygon({{0.1f, 0.3f}, {0.9f, 0.3f}, {0.76f, 0.66f}, {0.24f, 0.66f}}), Hex(0x7c8aa0));
  p.Fill(Polygon({{0.24f, 0.66f}, {0.76f, 0.66f}, {0.66f, 0.76f}, {0.34f, 0.76f}}), Hex(0xe2e9f2));
  p.Fill(Polygon({{0.1f, 0.3f}, {0.24f, 0.66f}, {0.34f, 0.76f}, {0.2f, 0.34f}}), Hex(0xa9b7ca));
  p.Fill(Polygon({{0.3f, 0.56f}, {0.56f, 0.56f}, {0.52f, 0.62f}, {0.33f, 0.62f}}), Hex(0xffffff, 0.6f));
}

void PaintBattery(Painter& p) {
  p.Fill(RoundRect({0.42f, 0.8f}, {0.58f, 0.9f}, 0.03f), Hex(0xc9ced6));
  p.Fill(RoundRect({0.28f, 0.1f}, {0.72f, 0.84f}, 0.08f), Hex(0x3f9e45));
  // A lighter left half over the full body; its own rounded corners let a little of the darker
  // green show at the middle line.
  p.Fill(RoundRect({0.28f, 0.1f}, {0.5f, 0.84f}, 0.08f), Hex(0x5cc45f));
  p.Fill(RoundRect({0.28f, 0.6f}, {0.72f, 0.68f}, 0.0f), Hex(0xeef4ea));
  p.Fill(Polygon({{0.46f, 0.26f}, {0.54f, 0.26f}, {0.54f, 0.34f}, {0.62f, 0.34f}, {0.62f, 0.42f}, {0.54f, 0.42f},
                  {0.54f, 0.5f}, {0.46f, 0.5f}, {0.46f, 0.42f}, {0.38f, 0.42f}, {0.38f, 0.34f}, {0.46f, 0.34f}}),
         Hex(0xffffff));
}

void PaintModule(Painter& p) {
  p.Fill(RoundRect({0.18f, 0.22f}, {0.82f, 0.78f}, 0.06f), Hex(0xf0883a));
  p.Fill(RoundRect({0.18f, 0.22f}, {0.5f, 0.78f}, 0.06f), Hex(0xf6a25e));
  p.Fill(RoundRect({0.14f, 0.14f}, {0.86f, 0.26f}, 0.04f), Hex(0xeef0f4));
  p.Fill(RoundRect({0.14f, 0.74f}, {0.86f, 0.86f}, 0.04f), Hex(0xeef0f4));
  p.Fill(Circle({0.5f, 0.5f}, 0.13f), Hex(0xeef0f4));
  p.Fill(Circle({0.5f, 0.5f}, 0.09f), Hex(0x4fb8ea));
}

void PaintCrystal(Painter& p) {
  p.Fill(Polygon({{0.5f, 0.08f}, {0.8f, 0.5f}, {0.66f, 0.84f}, {0.34f, 0.84f}, {0.2f, 0.5f}}), Hex(0x8d47d6));
  p.Fill(Polygon({{0.5f, 0.08f}, {0.5f, 0.6f}, {0.2f, 0.5f}}), Hex(0xb36df5));
  p.Fill(Polygon({{0.2f, 0.5f}, {0.5f, 0.6f}, {0.8f, 0.5f}, {0.66f, 0.84f}, {0.34f, 0.84f}}), Hex(0xcf9cff));
  p.Fill(Polygon({{0.34f, 0.84f}, {0.5f, 0.6f}, {0.42f, 0.84f}}), Hex(0xf1e2ff));
}

void PaintKnob(Painter& p) {
  // The wider, fainter disc shows only as a rim 0.06 of the cell wide around the solid one.
  p.Fill(Circle({0.5f, 0.5f}, 0.48f), Hex(0xffffff, 0.35f));
  p.Fill(Circle({0.5f, 0.5f}, 0.42f), Hex(0xffffff));
}

void PaintJoystickBase(Painter& p) {
  p.Fill(Circle({0.5f, 0.5f}, 0.47f), Hex(0xffffff, 0.25f));
  p.Fill(Ring({0.5f, 0.5f}, 0.42f, 0.48f), Hex(0xffffff));
}

void PaintArrow(Painter& p) {
  p.Fill(Polygon({{0.5f, 0.06f}, {0.9f, 0.5f}, {0.66f, 0.5f}, {0.66f, 0.94f}, {0.34f, 0.94f}, {0.34f, 0.5f}, {0.1f, 0.5f}}),
         Hex(0xffffff));
}

void PaintGear(Painter& p) {
  std::vector<vec2> teeth;
  for (int i = 0; i < 32; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 32;
    // Points go in pairs, two outer, then two inner: i 0 and 1 are at 0.46, 2 and 3 at 0.36, 4 and
    // 5 at 0.46 again. Four points a tooth makes 32 for eight.
    const float r = (i / 2) % 2 == 0 ? 0.46f : 0.36f;  // eight teeth
    teeth.push_back({0.5f + r * std::cos(a), 0.5f + r * std::sin(a)});
  }
  p.Fill(Polygon(teeth), Hex(0xffffff));
  // Fill can only paint over, not cut out, so the hub is an opaque disc and not a hole.
  p.Fill(Circle({0.5f, 0.5f}, 0.15f), Hex(0x5a6478));
}

// A speaker; with sound on, two waves beside it, with sound off a cross.
void PaintSound(Painter& p, bool on) {
  p.Fill(Polygon({{0.12f, 0.38f}, {0.3f, 0.38f}, {0.52f, 0.18f}, {0.52f, 0.82f}, {0.3f, 0.62f}, {0.12f, 0.62f}}), Hex(0xffffff));
  if (on) {
    // Cuts a ring down to the arc right of x 0.56, clear of the speaker, whose edge is at 0.52.
    // The shape is captured by value because the returned test outlives the parameter.
    const auto rightHalf = [](Shape s) { return [s](vec2 q) { return q.x > 0.56f && s(q); }; };
    p.Fill(rightHalf(Ring({0.52f, 0.5f}, 0.12f, 0.19f)), Hex(0xffffff));
    p.Fill(rightHalf(Ring({0.52f, 0.5f}, 0.27f, 0.34f)), Hex(0xffffff));
  } else {
    p.Fill(Polygon({{0.6f, 0.34f}, {0.66f, 0.28f}, {0.9f, 0.6f}, {0.84f, 0.66f}}), Hex(0xff6b5e));
    p.Fill(Polygon({{0.6f, 0.6f}, {0.84f, 0.28f}, {0.9f, 0.34f}, {0.66f, 0.66f}}), Hex(0xff6b5e));
  }
}

// A phone; with haptics on, shake marks on both sides, with haptics off a slash across it.
void PaintHaptics(Painter& p, bool on) {
  p.Fill(RoundRect({0.34f, 0.14f}, {0.66f, 0.86f}, 0.06f), Hex(0xffffff));
  p.Fill(RoundRect({0.39f, 0.24f}, {0.61f, 0.76f}, 0.02f), Hex(0x5a6478));
  if (on) {
    // The marks span 0.16 to 0.22 and 0.78 to 0.84, mirrored about the middle; a radius of half
    // their width makes the ends round.
    for (float x : {0.16f, 0.78f}) {
      p.Fill(RoundRect({x, 0.36f}, {x + 0.06f, 0.64f}, 0.03f), Hex(0xffffff));
    }
  } else {
    p.Fill(Polygon({{0.18f, 0.2f}, {0.24f, 0.14f}, {0.84f, 0.8f}, {0.78f, 0.86f}}), Hex(0xff6b5e));
  }
}

// The constructor's table holds plain function pointers that take just a Painter, so the on or off
// choice is fixed in these wrappers.
void PaintSoundOn(Painter& p) { PaintSound(p, true); }
void PaintSoundOff(Painter& p) { PaintSound(p, false); }
void PaintHapticsOn(Painter& p) { PaintHaptics(p, true); }
void PaintHapticsOff(Painter& p) { PaintHaptics(p, false); }

}  // namespace

// The image starts as all zeros, fully transparent, which Fill's blending counts on for the first
// layer.
SpriteAtlas::SpriteAtlas() : pixels_(static_cast<std::size_t>(kSize) * kSize * 4, 0) {
  const struct {
    const char* name;
    void (*paint)(Painter&);
  } icons[] = {{"coal", PaintCoal},   {"iron", PaintIron}, {"battery", PaintBattery},          {"module", PaintModule},
               {"crystal", PaintCrystal}, {"knob", PaintKnob}, {"joystick_base", PaintJoystickBase}, {"arrow", PaintArrow},
               {"gear", PaintGear}, {"sound_on", PaintSoundOn}, {"sound_off", PaintSoundOff},
               {"haptics_on", PaintHapticsOn}, {"haptics_off", PaintHapticsOff}};
  int slot = 0;
  auto nextCell = [&] {
    // With n cells a row, slot n - 1 ends the first row and slot n starts the next at x 0, y 128.
    // Each new icon takes one more cell, so kSize must leave room for it.
    const int perRow = kSize / kCell;
    SpriteRegion r{(slot % perRow) * kCell, (slot / perRow) * kCell, kCell, kCell, 0};
    ++slot;
    return r;
  };
  for (const auto& icon : icons) {
    SpriteRegion r = nextCell();
    Painter painter(pixels_, r.x, r.y, r.width, r.height);
    icon.paint(painter);
    regions_[icon.name] = r;
  }
  {
    SpriteRegion r = nextCell();
    Painter painter(pixels_, r.x, r.y, r.width, r.height);
    painter.Fill(Circle({0.5f, 0.5f}, 0.49f), Hex(0xffffff));
    regions_["circle"] = r;
  }
  {
    // A 64 px rounded square with 24 px corners; the middle stretches.
    SpriteRegion r = nextCell();
    // Set before the Painter is made, so that the shape fills 64 px and not the whole cell.
    r.width = r.height = 64;
    r.border = 24;
    Painter painter(pixels_, r.x, r.y, r.width, r.height);
    // The radius of 22 px keeps the curves inside the 24 px border, leaving the 16 px between the
    // borders to stretch.
    painter.Fill(RoundRect({0, 0}, {1, 1}, 22.0f / 64.0f), Hex(0xffffff));
    regions_["rounded"] = r;
    // The white pixel sits in the same cell, clear of the rounded square.
    white_ = {r.x + 100, r.y + 100, 4, 4, 0};
    // Fills 8 by 8 pixels, two more on each side than the 4 by 4 region, so that filtering at its
    // edge still reads white. They cover 98 to 105 in the cell, beyond the 64 px square.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) std::fill_n(&pixels_[(static_cast<std::size_t>(white_.y - 2 + y) * kSize + white_.x - 2 + x) * 4], 4, 255);
  }
}

// Null for an unknown name; otherwise a pointer into the atlas, good no longer than the atlas
// itself.
const SpriteRegion* SpriteAtlas::Find(const std::string& name) const {
  auto it = regions_.find(name);
  return it == regions_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::names() const {
  std::vector<std::string> out;
  for (const auto& [name, r] : regions_) out.push_back(name);
  return out;
}

}  // namespace app
