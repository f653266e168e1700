// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/generators/panelgen/Parts.h"

#include "tools/generators/panelgen/Shading.h"

namespace panelgen
{
namespace
{
// Paints the plate and the hardware on it pixel by pixel, without any source pictures. Most parts
// take the same path: castShadow blurs the outline and paints it in black, then forPixels walks
// the surrounding rectangle, where the distance to the edge gives the coverage and a tilted normal
// gives the brightness through diffuse and specular. A part's shadow has to come before its body,
// because it also darkens the area the body will cover. Positions are layout units scaled by kPx,
// except in castShadow and the two toggle functions, which take pixels. Texture comes from hash
// noise with fixed seeds, so it repeats exactly from run to run.
constexpr float kPi = 3.14159265f;

float sq(float v)
{
    return v * v;
}

float mix1(float a, float b, float t)
{
    return a + (b - a) * t;
}

// Seeds of the independent texture layers.
enum Seed : uint32_t
{
    // The seeds run from 11 to 18 in this order. Inserting or reordering entries changes the
    // texture of every layer whose number moves.
    seedBrushLong = 11,
    seedBrushMid,
    seedBrushFine,
    seedRowTone,
    seedGrain,
    seedRings,
    seedCapGrain,
    seedWear,
};

// Light direction in the picture plane, for anisotropic highlights.
const float kLightAzimuth = std::atan2(kLight.y, kLight.x);

// Takes the slope of the distance function from samples half a pixel to either side. A distance
// changes by about 1 per pixel across an edge, so slope is the tangent of the tilt: 1 leans the
// normal by about 45 degrees, 0 leaves it facing the viewer.
Vec3 sdfNormal(float px, float py, float slope, float (*sdf)(float, float, const float*), const float* args)
{
    const float gx = sdf(px + 0.5f, py, args) - sdf(px - 0.5f, py, args);
    const float gy = sdf(px, py + 0.5f, args) - sdf(px, py - 0.5f, args);
    // The surface falls away towards the edge, so the normal leans outwards (along the gradient).
    return normalise({gx * slope, gy * slope, 1.0f});
}

// Lets the rounded rectangle be passed as a plain function pointer. The array holds centre x,
// centre y, half width, half height and corner radius, in pixels; the result is negative inside.
float roundRectSdf(float px, float py, const float* a)
{
    return roundRectDistance(px, py, a[0], a[1], a[2], a[3], a[4]);
}

} // namespace

void drawPlate(Canvas& c)
{
    const Rgb base{0.070f, 0.072f, 0.079f};
    const float w = float(c.width()), h = float(c.height());
    for (int y = 0; y < c.height(); ++y)
    {
        const float v = (float(y) + 0.5f) / h;
        const auto row = uint32_t(y);
        // One value for the whole row, varying slowly over 19 rows or so, which gives broad
        // horizontal bands.
        const float rowTone = 0.035f * valueNoise1(float(y) / 19.0f, 0, seedRowTone);
        for (int x = 0; x < c.width(); ++x)
        {
            const float u = (float(x) + 0.5f) / w;
            // Brushing runs left to right: noise that is smooth along x and independent from row to row.
            const float brush = 0.09f * valueNoise1(float(x) / 310.0f, row, seedBrushLong) +
                                0.05f * valueNoise1(float(x) / 47.0f, row, seedBrushMid) +
                                0.03f * valueNoise1(float(x) / 9.0f, row, seedBrushFine);
            const float grain = (hashNoise(uint32_t(x), row, seedGrain) - 0.5f) * 0.0045f;
            // Soft box above the camera: brighter towards the top, with a broad diagonal sheen.
            const float light =
                0.92f + 0.14f * (1.0f - v) + 0.09f * std::exp(-sq((u - 0.22f - 0.35f * v) / 0.16f));
            // Brushing and row tone scale with the light, while the grain is added afterwards and
            // stays equally strong in bright and dark areas.
            const float k = light * (1.0f + brush + rowTone);
            c.over(x, y, {base.r * k + grain, base.g * k + grain, base.b * k + grain}, 1.0f);
        }
    }

    // Rounded-over edges of the plate: lit along the top and left, dark along the bottom and right.
    const int edge = 5;
    for (int i = 0; i < edge; ++i)
    {
        // Fades from the rim inwards: 1 for the outermost pixel, 0.2 for the fifth. The top edge
        // thus starts at a coverage of 0.55 and ends at 0.11.
        const float fade = 1.0f - float(i) / float(edge);
        for (int x = 0; x < c.width(); ++x)
        {
            c.over(x, i, {0.32f, 0.32f, 0.34f}, 0.55f * fade);
            c.over(x, c.height() - 1 - i, {0.0f, 0.0f, 0.0f}, 0.7f * fade);
        }
        for (int y = 0; y < c.height(); ++y)
        {
            c.over(i, y, {0.22f, 0.22f, 0.24f}, 0.35f * fade);
            c.over(c.width() - 1 - i, y, {0.0f, 0.0f, 0.0f}, 0.55f * fade);
        }
    }
}

void drawWear(Canvas& c)
{
    // Hairline scratches, mostly along the brushing, and a few specks of dust.
    auto rnd = [](uint32_t i, uint32_t k) { return hashNoise(i, k, seedWear); };
    const float w = float(c.width()), h = float(c.height());
    juce::Path scratches;
    for (uint32_t i = 0; i < 160; ++i)
    {
        // The second argument of rnd numbers the independent draws for one scratch. Dust uses 8 to
        // 11, clear of the scratches' 0 to 6, so the two patterns are not correlated.
        const float x = rnd(i, 0) * w, y = rnd(i, 1) * h;
        // The product of two draws favours small values: lengths span 30 to 290 pixels but average
        // about 95.
        const float length = 30.0f + 260.0f * rnd(i, 2) * rnd(i, 3);
        // Four in five scratches stay within 0.04 radians of horizontal; the rest may lean up to
        // 0.6 either way.
        const float angle = (rnd(i, 4) < 0.8f ? 0.08f : 1.2f) * (rnd(i, 5) - 0.5f);
        juce::Path line;
        line.startNewSubPath(x, y);
        line.quadraticTo(x + 0.5f * length * std::cos(angle),
                         y + 0.5f * length * std::sin(angle) + 2.0f * (rnd(i, 6) - 0.5f),
                         x + length * std::cos(angle), y + length * std::sin(angle));
        juce::PathStrokeType(0.7f).createStrokedPath(line, line);
        scratches.addPath(line);
    }
    // All scratches go through one mask, so where they cross, the paint still has at most 0.09
    // opacity instead of building up.
    paintMask(c, rasterise(scratches, 2), {0.5f, 0.5f, 0.52f}, 0.09f);

    juce::Path dust;
    for (uint32_t i = 0; i < 220; ++i)
    {
        const float r = 0.5f + 1.3f * rnd(i, 8) * rnd(i, 9);
        dust.addEllipse(rnd(i, 10) * w - r, rnd(i, 11) * h - r, 2 * r, 2 * r);
    }
    paintMask(c, rasterise(dust, 2), {0.62f, 0.6f, 0.56f}, 0.3f);
}

// Multiplies the colour by a factor that is 1 in the centre, about 0.89 at the middle of the left
// and right edges, 0.86 at the top and bottom and 0.75 in the corners. Each call multiplies again,
// so it must run once per canvas.
void vignette(Canvas& c)
{
    const float w = float(c.width()), h = float(c.height());
    for (int y = 0; y < c.height(); ++y)
    {
        const float ny = 2.0f * (float(y) + 0.5f) / h - 1.0f;
        for (int x = 0; x < c.width(); ++x)
        {
            const float nx = 2.0f * (float(x) + 0.5f) / w - 1.0f;
            c.scale(x, y, 1.0f - 0.14f * (0.8f * nx * nx + ny * ny));
        }
    }
}

// shape, sigma and the offsets are in pixels. The mask gets a margin of three standard deviations
// plus 2, so that the blur can fade out before the mask ends; with a sigma of 3 that is 11 pixels.
// The offset is rounded to whole pixels.
void castShadow(Canvas& c, const juce::Path& shape, float sigma, float dx, float dy, float opacity)
{
    auto m = rasterise(shape, int(std::ceil(3.0f * sigma)) + 2);
    blur(m, sigma);
    paintMask(c, m, {0, 0, 0}, opacity, int(std::lround(dx)), int(std::lround(dy)));
}

void drawRackScrew(Canvas& c, float x, float y)
{
    const float cx = x * kPx, cy = y * kPx;
    // Oval slot in the rack ear.
    const float args[] = {cx, cy, 17.0f * kPx, 9.0f * kPx, 9.0f * kPx};
    forPixels(c, cx - 40, cy - 22, cx + 40, cy + 22,
              [&](int ix, int iy, float px, float py)
              {
                  const float d = roundRectSdf(px, py, args);
                  const float a = coverage(-d);
                  if (a <= 0)
                      return;
                  // Lip of the slot: the lower edge catches the light.
                  const float lip = smoothstep(-4.0f, 0.0f, d) *
                                    (0.04f + 0.21f * smoothstep(-0.5f, 0.8f, (py - cy) / 9.0f / kPx));
                  c.over(ix, iy, {0.012f + lip, 0.012f + lip, 0.014f + lip}, a);
              });
    juce::Path head;
    const float r = 10.5f * kPx;
    head.addEllipse(cx - r, cy - r, 2 * r, 2 * r);
    // Cast after the slot is painted, so the shadow of the head also falls into the slot.
    castShadow(c, head, 3.0f, 2.0f, 5.0f, 0.8f);
    // Black-oxide pan head with a cross recess.
    forPixels(c, cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1,
              [&](int ix, int iy, float px, float py)
              {
                  const float dx = px - cx, dy = py - cy;
                  const float d = std::sqrt(dx * dx + dy * dy);
                  const float a = coverage(r - d);
                  if (a <= 0)
                      return;
                  const float q = d / r;
                  // Nearly flat in the middle and steep at the rim: the slope grows from 0.25 to
                  // 1.85 with the cube of the radius.
                  const float slope = 0.25f + 1.6f * q * q * q;
                  const Vec3 n =
                      normalise({dx / std::max(d, 0.001f) * slope, dy / std::max(d, 0.001f) * slope, 1.0f});
                  float v = 0.06f + 0.22f * diffuse(n) + 0.55f * specular(n, 18.0f);
                  const float arm = 0.1f * r, len = 0.6f * r;
                  // Two crossed bars, each 0.2 r wide and 1.2 r long. They replace the shading of
                  // the head, and their lower half is a little lighter.
                  const bool cross = (std::abs(dx) < arm && std::abs(dy) < len) ||
                                     (std::abs(dy) < arm && std::abs(dx) < len);
                  if (cross)
                      v = 0.015f + (dy > 0 ? 0.05f : 0.0f);
                  c.over(ix, iy, {v, v, v * 1.04f}, a);
              });
}

void drawKnob(Canvas& c, float x, float y, float r)
{
    const float cx = x * kPx, cy = y * kPx, R = r * kPx;
    const float capR = 0.77f * R;
    juce::Path disc;
    disc.addEllipse(cx - R, cy - R, 2 * R, 2 * R);
    // Two shadows are layered: a wide soft one shifted well downwards, and a tight one that ties
    // the knob to the plate.
    castShadow(c, disc, 0.14f * R, 0.05f * R, 0.15f * R, 0.85f);
    castShadow(c, disc, 0.04f * R, 0.01f * R, 0.04f * R, 0.6f);

    // Derived from the position, so knobs in different places get different ring patterns while
    // each stays the same from run to run.
    const auto seedOffset = uint32_t(std::lround(x * 7 + y * 13));
    forPixels(c, cx - R - 1, cy - R - 1, cx + R + 1, cy + R + 1,
              [&](int ix, int iy, float px, float py)
              {
                  const float dx = px - cx, dy = py - cy;
                  // The lower limit keeps the divisions by d valid at the exact centre.
                  const float d = std::max(std::sqrt(dx * dx + dy * dy), 0.001f);
                  const float a = coverage(R - d);
                  if (a <= 0)
                      return;
                  const float ux = dx / d, uy = dy / d;
                  const float phi = std::atan2(dy, dx);
                  Rgb col;
                  // From the rim inwards the knob has three zones: the skirt, a dark step 2 pixels
                  // wide, and the cap, which takes 77 percent of the radius.
                  if (d > capR + 2.0f)
                  {
                      // Skirt: black plastic, sloping outwards and rounding over at the rim, knurled.
                      const float t = (d - capR) / (R - capR);
                      const float slope = 0.5f + 2.2f * t * t * t;
                      // Gives 54 ridges around the skirt, leaving its innermost 12 percent smooth.
                      // The count has to be a whole number, or the pattern would break where atan2
                      // jumps from pi to -pi.
                      const float knurl = t > 0.12f ? std::sin(phi * 54.0f) : 0.0f;
                      // (-uy, ux) runs along the circumference, so the knurl rocks the normal
                      // sideways while slope tilts it outwards.
                      const Vec3 n =
                          normalise({ux * slope - uy * 0.5f * knurl, uy * slope + ux * 0.5f * knurl, 1.0f});
                      const float v = 0.028f + 0.09f * diffuse(n) + 0.32f * specular(n, 22.0f);
                      col = {v, v, v * 1.05f};
                  }
                  else if (d > capR)
                  {
                      col = {0.01f, 0.01f, 0.011f}; // step between skirt and cap
                  }
                  else
                  {
                      // Spun aluminium cap: concentric machining marks give a highlight along the light's
                      // azimuth.
                      const float edge = 0.08f * R;
                      Vec3 n{0, 0, 1};
                      if (d > capR - edge)
                          n = normalise({ux * 1.1f, uy * 1.1f, 1.0f});
                      else
                          n = normalise({ux * 0.08f * d / capR, uy * 0.08f * d / capR, 1.0f});
                      // The absolute value puts the highlight on both sides of the centre, along
                      // the light's axis. Power 8 gives the broad streak and power 60 a narrow
                      // core: at 30 degrees off the axis the first still adds 0.076 and the second
                      // practically nothing.
                      const float rel = std::cos(phi - kLightAzimuth);
                      const float aniso =
                          0.24f * std::pow(std::abs(rel), 8.0f) + 0.14f * std::pow(std::abs(rel), 60.0f);
                      // The cast to an integer makes the noise constant over each 0.625 pixel of
                      // radius, which forms closed rings.
                      const float ring =
                          (hashNoise(uint32_t(d * 1.6f), seedOffset, seedRings) - 0.5f) * 0.05f;
                      const float grain =
                          (hashNoise(uint32_t(ix), uint32_t(iy), seedCapGrain) - 0.5f) * 0.02f;
                      float v = 0.40f + 0.2f * diffuse(n) + aniso + ring + grain + 0.3f * specular(n, 40.0f);
                      // The chamfered outer edge is plain metal: this replaces the value above,
                      // dropping streaks, rings and grain.
                      if (d > capR - edge)
                          v = 0.18f + 0.55f * diffuse(n) + 0.4f * specular(n, 20.0f);
                      col = {v * 0.97f, v * 0.98f, v};
                  }
                  c.over(ix, iy, col, a);
              });
}

void drawButton(Canvas& c, float x, float y, float w, float h, const ButtonStyle& style,
                const juce::Path& legend)
{
    const float X = x * kPx, Y = y * kPx, W = w * kPx, H = h * kPx;
    const float cx = X + W / 2, cy = Y + H / 2;
    const float corner = style.corner * kPx;
    // The well reaches 3 layout units beyond the key on every side, so the painted area is larger
    // than the box passed in.
    const float well = 3.0f * kPx;

    // The well the key sits in.
    const float wellArgs[] = {cx, cy, W / 2 + well, H / 2 + well, corner + well};
    forPixels(c, X - well - 2, Y - well - 2, X + W + well + 2, Y + H + well + 2,
              [&](int ix, int iy, float px, float py)
              {
                  const float d = roundRectSdf(px, py, wellArgs);
                  const float a = coverage(-d);
                  if (a <= 0)
                      return;
                  // Lower rim of the well lit, upper rim in shadow.
                  const float rim =
                      smoothstep(-3.0f, 0.0f, d) * 0.16f * smoothstep(-0.2f, 1.0f, (py - cy) / (H / 2));
                  c.over(ix, iy, {0.008f + rim, 0.008f + rim, 0.009f + rim}, a);
              });

    juce::Path capShape;
    capShape.addRoundedRectangle(X, Y, W, H, corner);
    // Cast between well and cap, so that it darkens the well but not the key.
    castShadow(c, capShape, 2.5f, 1.0f, 4.0f, 0.9f);

    const float capArgs[] = {cx, cy, W / 2, H / 2, corner};
    const float bevel = 5.0f;
    forPixels(c, X - 1, Y - 1, X + W + 1, Y + H + 1,
              [&](int ix, int iy, float px, float py)
              {
                  const float d = roundRectSdf(px, py, capArgs);
                  const float a = coverage(-d);
                  if (a <= 0)
                      return;
                  const float inside = -d;
                  Vec3 n{0, 0, 1};
                  // Within 5 pixels of the edge the surface curves over: the slope is 1.45 at the
                  // rim and falls to 0.15 where the flat top begins.
                  if (inside < bevel)
                      n = sdfNormal(px, py, 1.3f * (1.0f - inside / bevel) + 0.15f, roundRectSdf, capArgs);
                  else
                  {
                      // Slightly dished top: lighter towards the lower edge.
                      const float ty = (py - cy) / (H / 2);
                      n = normalise({0.0f, -0.12f * ty, 1.0f});
                  }
                  // The offset makes the seed 24, outside the range used by the enum, so key grain
                  // differs from knob grain.
                  const float grain =
                      (hashNoise(uint32_t(ix), uint32_t(iy), seedCapGrain + 7) - 0.5f) * 0.015f;
                  const float lightK = 0.32f + 0.85f * diffuse(n);
                  const float highlight = 0.22f * specular(n, 16.0f);
                  // Light multiplies the cap colour, while highlight is added equally to all three
                  // channels and so stays white on a coloured key.
                  c.over(ix, iy,
                         {style.cap.r * lightK + highlight + grain, style.cap.g * lightK + highlight + grain,
                          style.cap.b * lightK + highlight + grain},
                         a);
              });

    // legend is already in pixels and positioned on the canvas. An empty path leaves the key
    // blank.
    if (!legend.isEmpty())
    {
        auto m = rasterise(legend, 2);
        paintMask(c, m, style.legend, 0.95f);
    }
}

// x, y, w and h describe the opening; the bezel is added outside it, so the whole part is 2 *
// bezel wider and higher.
void drawWindow(Canvas& c, float x, float y, float w, float h, float bezel, Rgb tint)
{
    const float X = x * kPx, Y = y * kPx, W = w * kPx, H = h * kPx, B = bezel * kPx;
    const float cx = X + W / 2, cy = Y + H / 2;
    juce::Path frame;
    frame.addRoundedRectangle(X - B, Y - B, W + 2 * B, H + 2 * B, B * 0.8f);
    castShadow(c, frame, 4.0f, 1.5f, 5.0f, 0.8f);

    // Bezel: black moulding, rounded over at its outer edge.
    const float frameArgs[] = {cx, cy, W / 2 + B, H / 2 + B, B * 0.8f};
    forPixels(c, X - B - 2, Y - B - 2, X + W + B + 2, Y + H + B + 2,
              [&](int ix, int iy, float px, float py)
              {
                  const float d = roundRectSdf(px, py, frameArgs);
                  const float a = coverage(-d);
                  if (a <= 0)
                      return;
                  const float inside = -d;
                  // The outer 70 percent of the moulding is curved, with a slope falling from 1.2
                  // at the rim to 0; the rest is flat and faces the viewer.
                  const Vec3 n = inside < B * 0.7f ? sdfNormal(px, py, 1.2f * (1.0f - inside / (B * 0.7f)),
                                                               roundRectSdf, frameArgs)
                                                   : Vec3{0, 0, 1};
                  const float v = 0.022f + 0.07f * diffuse(n) + 0.3f * specular(n, 25.0f);
                  c.over(ix, iy, {v, v, v * 1.05f}, a);
              });

    // Smoked glass, deeper at the bottom, with a faint reflection of the studio light across it.
    forPixels(c, X, Y, X + W, Y + H,
              [&](int ix, int iy, float px, float py)
              {
                  const float u = (px - X) / W, v = (py - Y) / H;
                  // Full tint at the top, falling to 55 percent at the bottom.
                  const float depth = 0.55f + 0.45f * (1.0f - v);
                  // The reflection is a slanted band centred where u + 0.6 v = 0.45, so it meets
                  // the top edge at 45 percent of the width and the left edge three quarters of
                  // the way down.
                  const float sheen =
                      0.022f * std::exp(-sq((u + 0.6f * v - 0.45f) / 0.12f)) + 0.01f * (1.0f - v);
                  // Inner shadow along the top and left walls of the opening.
                  const float wall =
                      1.0f - 0.6f * std::exp(-(py - Y) / 5.0f) - 0.3f * std::exp(-(px - X) / 4.0f);
                  // A thin light line at the bottom, added after the wall shadow so that it is not
                  // dimmed by it.
                  const float lip = 0.05f * std::exp(-(Y + H - py) / 1.5f);
                  c.over(ix, iy,
                         {(tint.r * depth + sheen) * wall + lip, (tint.g * depth + sheen) * wall + lip,
                          (tint.b * depth + sheen) * wall + lip},
                         1.0f);
              });
}

// The dark form paints shadow, bezel and lens. The lit form paints just lens and glow, and expects
// the dark lamp to be on the canvas already at the same place. The lens is 3 units smaller in
// radius than the bezel, so r must be greater than 3.
void drawLamp(Canvas& c, float x, float y, float r, Rgb colour, bool lit)
{
    const float cx = x * kPx, cy = y * kPx, R = r * kPx;
    const float lensR = R - 3.0f * kPx;
    // The lit picture may differ from the dark one only within r + 2 of the centre.
    const float glowR = (r + 1.6f) * kPx;

    // A lit lamp casts no shadow here: the dark one beneath has it, and a second would change
    // pixels beyond the permitted radius.
    if (!lit)
    {
        juce::Path disc;
        disc.addEllipse(cx - R, cy - R, 2 * R, 2 * R);
        castShadow(c, disc, 2.0f, 1.0f, 3.0f, 0.75f);
    }
    forPixels(c, cx - glowR - 1, cy - glowR - 1, cx + glowR + 1, cy + glowR + 1,
              [&](int ix, int iy, float px, float py)
              {
                  const float dx = px - cx, dy = py - cy;
                  const float d = std::max(std::sqrt(dx * dx + dy * dy), 0.001f);
                  const float ux = dx / d, uy = dy / d;
                  if (!lit)
                  {
                      // Chromed bezel ring, convex.
                      const float aRing = coverage(R - d);
                      if (aRing > 0 && d > lensR)
                      {
                          // Runs from -1 at the lens to 1 at the outer rim, so the normal leans
                          // inwards, then faces the viewer halfway, then leans outwards.
                          const float t = (d - lensR) / (R - lensR) * 2.0f - 1.0f;
                          const Vec3 n = normalise({ux * 1.4f * t, uy * 1.4f * t, 1.0f});
                          const float v = 0.05f + 0.2f * diffuse(n) + 0.75f * specular(n, 30.0f);
                          c.over(ix, iy, {v, v, v * 1.03f}, aRing);
                      }
                      const float aLens = coverage(lensR - d);
                      if (aLens > 0)
                      {
                          const float q = d / lensR;
                          const Vec3 n = normalise({ux * 0.8f * q, uy * 0.8f * q, 1.0f});
                          const float body = 0.12f + 0.12f * diffuse(n) - 0.06f * q * q;
                          const float highlight = 0.6f * specular(n, 70.0f) + 0.05f * specular(n, 6.0f);
                          c.over(ix, iy,
                                 {colour.r * body + highlight, colour.g * body + highlight,
                                  colour.b * body + highlight},
                                 aLens);
                      }
                      return;
                  }
                  // Lit: the lens glows hot in the middle, the light spills a little onto the bezel.
                  const float aLens = coverage(lensR - d);
                  if (aLens > 0)
                  {
                      const float q = d / lensR;
                      const Vec3 n = normalise({ux * 0.8f * q, uy * 0.8f * q, 1.0f});
                      // Share of near-white mixed into the lamp colour: 0.75 in the centre, 0.42
                      // halfway out and 0 at the rim of the lens.
                      const float core = 0.75f * sq(std::max(0.0f, 1.0f - q * q));
                      const float edge = 0.78f + 0.22f * (1.0f - q);
                      const Rgb hot = mix(colour * edge, {1.0f, 0.97f, 0.9f}, core);
                      const float highlight = 0.45f * specular(n, 70.0f);
                      c.over(ix, iy, {hot.r + highlight, hot.g + highlight, hot.b + highlight}, aLens);
                  }
                  if (d < glowR)
                  {
                      // Outside the lens only: more light on the lens would clip and shift its hue.
                      const float g = sq(1.0f - smoothstep(lensR * 0.7f, glowR, d)) * 0.55f * (1.0f - aLens);
                      // Adding light keeps the chrome beneath visible, where painting over it
                      // would hide it. The spill reaches zero at glowR, so it ends without a
                      // visible edge.
                      c.add(ix, iy, colour * g);
                  }
              });
}

// The centre and the radii are in pixels. Washer, nut, bushing and hole are blended into one
// brightness from the outside in, and the result is painted once with the washer's coverage. That
// leaves a single soft outer edge, which matters on the transparent lever canvas.
void drawToggleBase(Canvas& c, float cx, float cy, bool withShadow)
{
    const float washerR = 27.0f, nutR = 22.0f, bushR = 14.0f, holeR = 7.5f;
    juce::Path washer;
    washer.addEllipse(cx - washerR, cy - washerR, 2 * washerR, 2 * washerR);
    if (withShadow)
        castShadow(c, washer, 3.0f, 2.0f, 5.0f, 0.8f);
    forPixels(c, cx - washerR - 1, cy - washerR - 1, cx + washerR + 1, cy + washerR + 1,
              [&](int ix, int iy, float px, float py)
              {
                  const float dx = px - cx, dy = py - cy;
                  const float d = std::max(std::sqrt(dx * dx + dy * dy), 0.001f);
                  const float ux = dx / d, uy = dy / d;
                  const float phi = std::atan2(dy, dx);
                  // Hexagon of the nut: distance to the flats.
                  const float sector = std::floor((phi + kPi / 6.0f) / (kPi / 3.0f));
                  // The angle is assigned to the nearest of six flats: 50 degrees gives floor((50
                  // + 30) / 60) = 1, the flat facing 60 degrees. nutR is the radius at the
                  // corners, so the flats lie at 0.866 of it, about 19 pixels from the centre.
                  const float flatAngle = sector * kPi / 3.0f;
                  const float fx = std::cos(flatAngle), fy = std::sin(flatAngle);
                  const float flatDist = dx * fx + dy * fy;
                  const float a = coverage(washerR - d);
                  // Washer.
                  const float tw = (d - nutR * 0.8f) / (washerR - nutR * 0.8f);
                  const Vec3 nw = normalise({ux * 0.5f * tw, uy * 0.5f * tw, 1.0f});
                  float v = 0.17f + 0.3f * diffuse(nw) + 0.5f * specular(nw, 20.0f);
                  // Hex nut: each flat chamfered towards its edge, so its shade depends on which way it
                  // faces.
                  const float toEdge = nutR * 0.866f - flatDist;
                  const float chamfer = 0.18f + 0.72f * smoothstep(5.0f, 2.5f, toEdge);
                  const Vec3 nn = normalise({fx * chamfer, fy * chamfer, 1.0f});
                  v = mix1(v, 0.22f + 0.42f * diffuse(nn) + 0.6f * specular(nn, 12.0f), coverage(toEdge));
                  // Threaded bushing with the lever's hole in the middle.
                  const float tb = std::min(d / bushR, 1.0f);
                  const Vec3 nb = normalise({ux * 0.9f * tb, uy * 0.9f * tb, 1.0f});
                  // Rings about 2.9 pixels apart that modulate just the specular part, like light
                  // catching on a thread.
                  const float thread = 0.5f + 0.5f * std::sin(d * 2.2f);
                  v = mix1(v, 0.2f + 0.25f * diffuse(nb) + 0.5f * specular(nb, 16.0f) * thread,
                           coverage(bushR - d));
                  // Blended last so that the hole covers the bushing. It is lightest in the
                  // middle, 0.07 against 0.02 at its rim.
                  v = mix1(v, 0.02f + 0.05f * clamp01(1.0f - d / holeR), coverage(holeR - d));
                  if (a > 0)
                      c.over(ix, iy, {v * 0.98f, v, v * 1.03f}, a);
              });
}

// Works in pixels around the switch centre. Tip and ball reach 50 pixels from it, within the 62
// available to each side in the 124-pixel picture.
void drawToggleLever(Canvas& c, float cx, float cy, bool up)
{
    // y grows downwards, so a lever pointing up runs in the negative direction.
    const float dir = up ? -1.0f : 1.0f;
    const float length = 40.0f, baseHalf = 5.5f, tipHalf = 6.5f, ballR = 10.0f;
    const float tipY = cy + dir * length;

    juce::Path lever;
    lever.startNewSubPath(cx - baseHalf, cy);
    lever.lineTo(cx - tipHalf, tipY);
    lever.lineTo(cx + tipHalf, tipY);
    lever.lineTo(cx + baseHalf, cy);
    lever.closeSubPath();
    lever.addEllipse(cx - ballR, tipY - ballR, 2 * ballR, 2 * ballR);
    // Shaft and ball share one outline, so their shadows merge instead of darkening each other
    // where they overlap.
    castShadow(c, lever, 3.5f, 4.0f, 7.0f, 0.6f);

    forPixels(
        c, cx - ballR - 1, std::min(cy, tipY) - ballR - 1, cx + ballR + 1, std::max(cy, tipY) + ballR + 1,
        [&](int ix, int iy, float px, float py)
        {
            const float bx = px - cx, by = py - tipY;
            const float dBall = std::sqrt(bx * bx + by * by);
            const float aBall = coverage(ballR - dBall);
            // Shaft: a chromed cylinder, shaded across its width.
            const float along = (py - cy) * dir / length;
            const float half = baseHalf + (tipHalf - baseHalf) * clamp01(along);
            const float aShaft = along >= 0.0f && along <= 1.0f ? coverage(half - std::abs(px - cx)) : 0.0f;
            if (aShaft > 0 && aBall < 1.0f)
            {
                const float t = clamp01((px - cx) / half * 0.5f + 0.5f) * 2.0f - 1.0f;
                // The lower limit keeps the root above zero at the sides of the cylinder, where 1
                // - t * t vanishes.
                const Vec3 n = normalise({t, -0.25f * dir, std::sqrt(std::max(0.05f, 1.0f - t * t))});
                const float v = 0.2f + 0.4f * diffuse(n) + 0.9f * specular(n, 8.0f) + 0.1f * (1.0f - along);
                c.over(ix, iy, {v * 0.97f, v, v * 1.04f}, aShaft);
            }
            if (aBall > 0)
            {
                // Softened edge pixels can lie just outside the ball; the cap keeps the root below
                // from going negative there.
                const float q = std::min(dBall / ballR, 0.999f);
                const Vec3 n = normalise({bx / ballR, by / ballR, std::sqrt(1.0f - q * q)});
                const float v = 0.16f + 0.42f * diffuse(n) + 1.0f * specular(n, 12.0f) + 0.1f * (1.0f - q);
                c.over(ix, iy, {v * 0.97f, v, v * 1.04f}, aBall);
            }
        });
}

// Takes end points and width in layout units and scales them before stroking. The butt ends stop
// exactly at the given points, so ticks and frame lines do not grow by half their width.
void printLine(Canvas& c, float x0, float y0, float x1, float y1, float width, float opacity)
{
    juce::Path p;
    p.startNewSubPath(x0 * kPx, y0 * kPx);
    p.lineTo(x1 * kPx, y1 * kPx);
    juce::Path stroke;
    juce::PathStrokeType(width * kPx, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath(stroke, p);
    auto m = rasterise(stroke, 2);
    paintMask(c, m, {0.88f, 0.84f, 0.72f}, opacity);
}

} // namespace panelgen
