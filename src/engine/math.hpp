/*
 * Supplies the scene's vector, rotation and colour arithmetic as small value types that own
 * nothing, with the longer quaternion and hex functions defined out of line. The scalar helpers
 * come first because the types build on them, for example Clamp01 inside each Lerp. The binary
 * operators return new values, and the vectors' compound forms are written in terms of them.
 * Rotations compose with the parent on the left: (a * b) * v turns v by b first, then by a.
 * Equality on the types is exact, so computed values may need a tolerance instead.
 */
#pragma once
// Small value types of the scene: 2D and 3D vectors, rotations, colours, and the scalar
// helpers game code expects (Mathf::Clamp01, Lerp, MoveTowards ...).
// Angles are in degrees at the interface; Euler angles follow the usual engine convention
// (applied z, then x, then y).
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;

// type_identity_t keeps the limits out of deduction, so T comes from i_value alone and Clamp(x, 0,
// 1) compiles for a float x. A NaN fails both comparisons and is returned unchanged.
template <class T>
constexpr T Clamp(T i_value, std::type_identity_t<T> i_min, std::type_identity_t<T> i_max) {
  return i_value < i_min ? i_min : (i_value > i_max ? i_max : i_value);
}
constexpr float Clamp01(float i_value) { return Clamp(i_value, 0.f, 1.f); }
// Interpolation with t clamped to 0..1.
constexpr float Lerp(float i_a, float i_b, float i_t) { return i_a + (i_b - i_a) * Clamp01(i_t); }
// A t outside 0..1 extrapolates: LerpUnclamped(0, 10, 1.5) is 15, where Lerp stops at 10.
constexpr float LerpUnclamped(float i_a, float i_b, float i_t) { return i_a + (i_b - i_a) * i_t; }
// Where i_value lies between i_a and i_b, clamped to 0..1 (0 when i_a == i_b).
constexpr float InverseLerp(float i_a, float i_b, float i_value) {
  // The equality test avoids dividing by zero. A reversed range works too: InverseLerp(10, 0, 2.5)
  // is -7.5 / -10 = 0.75.
  return i_a == i_b ? 0.f : Clamp01((i_value - i_a) / (i_b - i_a));
}
// i_current moved towards i_target by at most i_maxDelta, never past it.
inline float MoveTowards(float i_current, float i_target, float i_maxDelta) {
  // The last step returns the target itself, so a caller may test arrival with ==. From 0 to 10 by
  // 3 the values are 3, 6, 9, 10.
  if (std::fabs(i_target - i_current) <= i_maxDelta) return i_target;
  return i_current + (i_target > i_current ? i_maxDelta : -i_maxDelta);
}
// The tolerance is a millionth of the larger magnitude, but at least 0.000008, so values near zero
// can still match. The floor decides up to magnitude 8; at 1000 the tolerance is 0.001.
inline bool Approximately(float i_a, float i_b) {
  const float scale = std::fmax(std::fabs(i_a), std::fabs(i_b));
  return std::fabs(i_b - i_a) < std::fmax(1e-6f * scale, 1e-6f * 8.f);
}
}  // namespace Mathf

struct Vec2 {
  float x = 0.f;
  float y = 0.f;

  static constexpr Vec2 zero() { return {0.f, 0.f}; }
  static constexpr Vec2 one() { return {1.f, 1.f}; }
  static constexpr Vec2 up() { return {0.f, 1.f}; }
  static constexpr Vec2 right() { return {1.f, 0.f}; }

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  constexpr Vec2& operator*=(float s) { return *this = *this * s; }
  constexpr Vec2& operator/=(float s) { return *this = *this / s; }
  constexpr bool operator==(const Vec2&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Needs no square root, so it is constexpr; compare it with a squared distance.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  Vec2 Normalized() const {
    const float m = Magnitude();
    // A vector no longer than 0.00001 has no usable direction and gives exactly zero, so callers
    // can test the result for zero.
    return m > 1e-5f ? *this / m : zero();
  }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
  static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
    const Vec2 d = target - current;
    const float m = d.Magnitude();
    // The step is the unit direction times maxDelta: from (0, 0) to (3, 4) by 2, m is 5 and the
    // result is (1.2, 1.6). Within reach the target is returned exactly.
    return (m <= maxDelta || m == 0.f) ? target : current + d / m * maxDelta;
  }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

// Three floats with +y up and +z forward; Cross(up, forward) gives right, the order LookRotation
// uses to build its axes.
struct Vec3 {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;

  static constexpr Vec3 zero() { return {0.f, 0.f, 0.f}; }
  static constexpr Vec3 one() { return {1.f, 1.f, 1.f}; }
  static constexpr Vec3 up() { return {0.f, 1.f, 0.f}; }
  static constexpr Vec3 right() { return {1.f, 0.f, 0.f}; }
  static constexpr Vec3 forward() { return {0.f, 0.f, 1.f}; }

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  constexpr Vec3& operator*=(float s) { return *this = *this * s; }
  constexpr Vec3& operator/=(float s) { return *this = *this / s; }
  constexpr bool operator==(const Vec3&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  Vec3 Normalized() const {
    const float m = Magnitude();
    // The same cut-off as Vec2. LookRotation depends on getting exact zero here to detect a
    // missing forward or a parallel up vector.
    return m > 1e-5f ? *this / m : zero();
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Swapping the arguments flips the sign, and parallel vectors give zero.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
  static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 d = target - current;
    const float m = d.Magnitude();
    return (m <= maxDelta || m == 0.f) ? target : current + d / m * maxDelta;
  }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// A rotation held as axis * sin(half angle) in x, y, z and cos(half angle) in w. The defaults form
// the identity, so a value-initialised Quat means no turn. Inverse and the product with a vector
// expect unit length.
struct Quat {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;
  float w = 1.f;

  static constexpr Quat Identity() { return {0.f, 0.f, 0.f, 1.f}; }
  // Rotation by Euler angles in degrees: about z, then x, then y.
  static Quat Euler(float i_x, float i_y, float i_z);
  static Quat Euler(Vec3 i_degrees) { return Euler(i_degrees.x, i_degrees.y, i_degrees.z); }
  static Quat AngleAxis(float i_degrees, Vec3 i_axis);
  // Rotation whose forward (+z) points along i_forward, with +y as near i_up as it can be.
  static Quat LookRotation(Vec3 i_forward, Vec3 i_up = Vec3::up());
  // Euler angles in degrees, each in [0, 360).
  Vec3 EulerAngles() const;
  // Flipping the axis reverses the turn; at unit length this conjugate equals the inverse, with no
  // division.
  Quat Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions
  Quat Normalized() const;
  // For unit quaternions the absolute value is the cosine of half the angle between the rotations.
  // A negative result means the two lie on opposite signs, which Slerp corrects.
  static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle in degrees between two rotations.
  static float Angle(Quat a, Quat b);
  // Shortest-path spherical interpolation, t clamped to 0..1.
  static Quat Slerp(Quat a, Quat b, float t);

  // The order matters: the result applies o first, then this rotation.
  constexpr Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Gives q * v * inverse(q) with two cross products instead of two quaternion products. For a
  // quarter turn about y and v = (0, 0, 1), t is (1.414, 0, 0), t * w adds (1, 0, 0) and the last
  // term adds (0, 0, -1), giving (1, 0, 0).
  constexpr Vec3 operator*(Vec3 v) const {
    const Vec3 q{x, y, z};
    const Vec3 t = Vec3::Cross(q, v) * 2.f;
    return v + t * w + Vec3::Cross(q, t);
  }
  // Compares components, so q and -q differ here although they turn alike; Angle treats them as
  // equal.
  constexpr bool operator==(const Quat&) const = default;
};

// Colour with float channels in 0..1.
struct Color {
  float r = 0.f;
  float g = 0.f;
  float b = 0.f;
  // Opaque by default, so a colour given only r, g and b is visible.
  float a = 1.f;

  static constexpr Color white() { return {1.f, 1.f, 1.f, 1.f}; }
  static constexpr Color black() { return {0.f, 0.f, 0.f, 1.f}; }
  static constexpr Color clear() { return {0.f, 0.f, 0.f, 0.f}; }
  // "0B8CFF", "0B8CFF80", with or without a leading '#'; none for anything else.
  static std::optional<Color> FromHex(std::string_view i_hex);
  // Channels clamped to 0..1 and written as "RRGGBBAA".
  std::string ToHex() const;
  // Only t is clamped; channels outside 0..1 in a or b carry through.
  static constexpr Color Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }

  // The operators act on alpha as well and do not clamp: white + white has 2 in each channel,
  // which ToHex later cuts to FF.
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  // Channel by channel, as for a tint: white leaves the other colour unchanged.
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
