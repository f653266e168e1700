// Small lighting and distance-field helpers for the procedural panel surfaces.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/generators/panelgen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace panelgen
{

// One layout unit is two pixels.
inline constexpr float kPx = 2.0f;

struct Vec3
{
    float x, y, z;
};

inline Vec3 normalise(Vec3 v)
{
    const float n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / n, v.y / n, v.z / n};
}
inline float dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Studio light from above and a little to the left (x right, y down, z towards the camera).
inline const Vec3 kLight = normalise({-0.3f, -0.62f, 0.72f});

inline float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}
inline float smoothstep(float a, float b, float v)
{
    const float t = clamp01((v - a) / (b - a));
    return t * t * (3.0f - 2.0f * t);
}
// Coverage of a pixel whose centre lies d pixels inside an edge (negative: outside).
inline float coverage(float d)
{
    return clamp01(d + 0.5f);
}

// Signed distance to a rounded rectangle given by centre, half sizes and corner radius (negative inside).
inline float roundRectDistance(float px, float py, float cx, float cy, float hw, float hh, float radius)
{
    const float qx = std::abs(px - cx) - hw + radius;
    const float qy = std::abs(py - cy) - hh + radius;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Diffuse plus specular response of a surface normal under kLight, viewed head-on.
inline float diffuse(Vec3 n)
{
    return std::max(0.0f, dot(n, kLight));
}
inline float specular(Vec3 n, float power)
{
    // Reflection of the light about n, compared with the view direction (0, 0, 1).
    const float d = dot(n, kLight);
    const float rz = 2.0f * d * n.z - kLight.z;
    return std::pow(std::max(0.0f, rz), power);
}

// Calls fn(x, y, cx, cy) for every pixel of the box (pixel centres cx, cy), clipped to the canvas.
template <typename Fn>
void forPixels(const Canvas& c, float x0, float y0, float x1, float y1, Fn&& fn)
{
    const int ix0 = std::max(0, int(std::floor(x0)));
    const int iy0 = std::max(0, int(std::floor(y0)));
    const int ix1 = std::min(c.width(), int(std::ceil(x1)));
    const int iy1 = std::min(c.height(), int(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x)
            fn(x, y, float(x) + 0.5f, float(y) + 0.5f);
}

} // namespace panelgen
