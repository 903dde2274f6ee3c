// Matrices for the renderer: a 3x4 affine for object transforms and a column-major 4x4 for GL.
#pragma once
#include <cmath>

#include "platform/Math.h"

namespace engine::render {

// Row-major 3x4: rotation and scale in m[r][0..2], the translation in m[r][3].
struct Affine {
  float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

  static Affine TRS(Vec3 t, Quat q, Vec3 s) {
    Affine a;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    float r[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                     {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                     {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
    float sc[3] = {s.x, s.y, s.z};
    float tr[3] = {t.x, t.y, t.z};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) a.m[i][j] = r[i][j] * sc[j];
      a.m[i][3] = tr[i];
    }
    return a;
  }
  Affine operator*(const Affine& b) const {
    Affine o;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 4; ++j) {
        float v = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
        o.m[i][j] = v + (j == 3 ? m[i][3] : 0.0f);
      }
    }
    return o;
  }
  Vec3 Point(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
  }
  Vec3 Vector(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
  // The largest stretch of a unit vector, for growing a bounding sphere.
  float MaxScale() const {
    float best = 0;
    for (int j = 0; j < 3; ++j) best = std::fmax(best, m[0][j] * m[0][j] + m[1][j] * m[1][j] + m[2][j] * m[2][j]);
    return std::sqrt(best);
  }
  // Inverse transpose of the rotation-and-scale block (rows), so normals stay normal under non-uniform scale.
  void NormalMatrix(float out[3][3]) const {
    const float(&a)[3][4] = m;
    float c[3][3] = {{a[1][1] * a[2][2] - a[1][2] * a[2][1], a[1][2] * a[2][0] - a[1][0] * a[2][2],
                      a[1][0] * a[2][1] - a[1][1] * a[2][0]},
                     {a[0][2] * a[2][1] - a[0][1] * a[2][2], a[0][0] * a[2][2] - a[0][2] * a[2][0],
                      a[0][1] * a[2][0] - a[0][0] * a[2][1]},
                     {a[0][1] * a[1][2] - a[0][2] * a[1][1], a[0][2] * a[1][0] - a[0][0] * a[1][2],
                      a[0][0] * a[1][1] - a[0][1] * a[1][0]}};
    // The cofactor matrix is the inverse transpose times the determinant; the shader normalises,
    // so only the determinant's sign matters (a mirrored object must not turn its normals inward).
    float det = a[0][0] * c[0][0] + a[0][1] * c[0][1] + a[0][2] * c[0][2];
    float s = det < 0 ? -1.0f : 1.0f;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) out[i][j] = c[i][j] * s;
  }
};

// Column-major 4x4, as GL reads it.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  Mat4 operator*(const Mat4& b) const {
    Mat4 o;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        float v = 0;
        for (int k = 0; k < 4; ++k) v += at(r, k) * b.at(k, c);
        o.at(r, c) = v;
      }
    return o;
  }
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    Mat4 p;
    float f = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
    p.at(0, 0) = f / aspect;
    p.at(1, 1) = f;
    p.at(2, 2) = (farZ + nearZ) / (nearZ - farZ);
    p.at(2, 3) = 2.0f * farZ * nearZ / (nearZ - farZ);
    p.at(3, 2) = -1.0f;
    p.at(3, 3) = 0.0f;
    return p;
  }
  // The camera looks along its local +Z with +Y up; GL's eye space looks down -Z, hence the flip.
  static Mat4 View(Vec3 eye, Quat rotation) {
    Vec3 right = rotation * Vec3{1, 0, 0}, up = rotation * Vec3{0, 1, 0}, fwd = rotation * Vec3{0, 0, 1};
    Mat4 v;
    Vec3 rows[3] = {right, up, -fwd};
    for (int r = 0; r < 3; ++r) {
      v.at(r, 0) = rows[r].x;
      v.at(r, 1) = rows[r].y;
      v.at(r, 2) = rows[r].z;
      v.at(r, 3) = -Vec3::Dot(rows[r], eye);
    }
    return v;
  }
};

// The six planes of a view-projection, for sphere tests.
struct Frustum {
  float p[6][4];
  explicit Frustum(const Mat4& vp) {
    for (int i = 0; i < 3; ++i) {
      for (int c = 0; c < 4; ++c) {
        p[2 * i][c] = vp.at(3, c) + vp.at(i, c);
        p[2 * i + 1][c] = vp.at(3, c) - vp.at(i, c);
      }
    }
    for (auto& pl : p) {
      float l = std::sqrt(pl[0] * pl[0] + pl[1] * pl[1] + pl[2] * pl[2]);
      if (l > 0)
        for (float& v : pl) v /= l;
    }
  }
  bool SphereVisible(Vec3 c, float r) const {
    for (auto& pl : p)
      if (pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3] < -r) return false;
    return true;
  }
};

// The highlight colour of a material without "_SpecColor".
inline constexpr Color kDefaultShine{0.12f, 0.12f, 0.12f, 1};

// What the mesh shader (Shaders.cpp; keep the two alike) stores for a flat face, before blending:
// the albedo under the ambient and key light plus the highlight. Both lightings agree on flat
// faces, so checks of the data see what the player sees.
inline Color LitColor(Color albedo, Color shine, Vec3 normal, Vec3 toEye, Color ambient, Vec3 toLight,
                      Color lightColor) {
  Vec3 n = normal.Normalized(), l = toLight.Normalized();
  float lambert = std::fmax(Vec3::Dot(n, l), 0.0f);
  Vec3 h = (l + toEye.Normalized()).Normalized();
  float highlight = lambert > 0 ? std::pow(std::fmax(Vec3::Dot(n, h), 0.0f), 32.0f) : 0.0f;
  auto ch = [&](float a, float amb, float lc, float s) {
    return Clamp01(a * (amb + lc * lambert) + s * lc * highlight);
  };
  return {ch(albedo.r, ambient.r, lightColor.r, shine.r), ch(albedo.g, ambient.g, lightColor.g, shine.g),
          ch(albedo.b, ambient.b, lightColor.b, shine.b), albedo.a};
}

// A colour blended over another by its alpha, as the blended pass does.
inline Color Over(Color top, Color below) {
  float a = Clamp01(top.a);
  return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}

// WCAG 2.1 relative luminance of an sRGB colour, and the contrast ratio of two (1 … 21).
inline double RelativeLuminance(Color c) {
  auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
inline double ContrastRatio(Color a, Color b) {
  double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::fmax(la, lb) + 0.05) / (std::fmin(la, lb) + 0.05);
}

}  // namespace engine::render
