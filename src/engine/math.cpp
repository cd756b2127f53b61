/*
 * Builds rotations from angles, axes or directions, reads angles back, blends and compares
 * rotations, and converts colours to and from hex text. Angles come in and go out in degrees,
 * while a quaternion is built from the sine and cosine of half the angle in radians. The functions
 * share no state. Slerp and LookRotation end in Normalized because Inverse and the vector product
 * in the header rely on unit length.
 */
#include "engine/math.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {

Quat Quat::Euler(float i_x, float i_y, float i_z) {
  const auto half = [](float deg) { return deg * Mathf::Deg2Rad * 0.5f; };
  const Quat qx{std::sin(half(i_x)), 0.f, 0.f, std::cos(half(i_x))};
  const Quat qy{0.f, std::sin(half(i_y)), 0.f, std::cos(half(i_y))};
  const Quat qz{0.f, 0.f, std::sin(half(i_z)), std::cos(half(i_z))};
  // The right factor acts first: z, then x, then y. Euler(0, 90, 0) leaves only qy, about (0,
  // 0.707, 0, 0.707), which carries +z to +x.
  return qy * qx * qz;
}

Quat Quat::AngleAxis(float i_degrees, Vec3 i_axis) {
  const Vec3 axis = i_axis.Normalized();
  const float h = i_degrees * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(h);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}

Vec3 Quat::EulerAngles() const {
  // The rotation matrix is Ry * Rx * Rz; read the angles back from its entries.
  const float m12 = 2.f * (y * z - w * x);
  // Rounding can push the entry slightly past 1, where asin would give NaN.
  const float sinX = Mathf::Clamp(-m12, -1.f, 1.f);
  float ax = std::asin(sinX);
  float ay = 0.f;
  float az = 0.f;
  // Within about 0.26 degrees of straight up or down, y and z turn about the same line, so only
  // their combination can be read back.
  if (std::fabs(sinX) < 0.99999f) {
    ay = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y));
    az = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z));
  } else {  // gimbal lock: put the whole turn about the vertical into y
    ay = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z));
  }
  const auto wrap = [](float rad) {
    float deg = rad * Mathf::Rad2Deg;
    deg = std::fmod(deg, 360.f);
    if (deg < 0.f) deg += 360.f;
    // -30 has become 330 by now; a tiny negative plus 360 can round to 360 itself, which is folded
    // to 0.
    return deg >= 360.f ? 0.f : deg;
  };
  return {wrap(ax), wrap(ay), wrap(az)};
}

Quat Quat::Normalized() const {
  const float m = std::sqrt(Dot(*this, *this));
  if (m < 1e-8f) return Identity();
  return {x / m, y / m, z / m, w / m};
}

float Quat::Angle(Quat a, Quat b) {
  // q and -q are the same rotation, hence the absolute value; the cap keeps acos defined.
  const float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.f);
  return 2.f * std::acos(d) * Mathf::Rad2Deg;
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = Mathf::Clamp01(t);
  float cosTheta = Dot(a, b);
  if (cosTheta < 0.f) {  // take the short way round
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  float wa = 1.f - t;
  float wb = t;
  // For nearly equal rotations sin(theta) approaches zero, so the linear weights stay and the
  // final Normalized restores unit length.
  if (cosTheta < 0.9995f) {
    const float theta = std::acos(cosTheta);
    const float s = std::sin(theta);
    wa = std::sin((1.f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .Normalized();
}

std::optional<Color> Color::FromHex(std::string_view i_hex) {
  if (!i_hex.empty() && i_hex.front() == '#') i_hex.remove_prefix(1);
  if (i_hex.size() != 6 && i_hex.size() != 8) return std::nullopt;
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Six digits never write the fourth channel, so alpha stays 1.
  float channels[4] = {0.f, 0.f, 0.f, 1.f};
  for (std::size_t i = 0; i < i_hex.size(); i += 2) {
    const int hi = digit(i_hex[i]);
    const int lo = digit(i_hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "80" gives 8 * 16 + 0 = 128, so about 0.502.
    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::ToHex() const {
  // Rounding to nearest lets a channel read by FromHex come back as the same two digits.
  const auto byte = [](float v) { return static_cast<unsigned>(std::lround(Mathf::Clamp01(v) * 255.f)); };
  char buffer[9];
  std::snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
  return buffer;
}

Quat Quat::LookRotation(Vec3 i_forward, Vec3 i_up) {
  const Vec3 f = i_forward.Normalized();
  if (f.SqrMagnitude() == 0.f) return Quat::Identity();
  Vec3 r = Vec3::Cross(i_up, f).Normalized();
  if (r.SqrMagnitude() == 0.f) r = Vec3::Cross(Vec3::forward(), f).Normalized();  // looking straight up or down
  const Vec3 u = Vec3::Cross(f, r);
  // Columns r, u, f of the rotation matrix to a quaternion.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times a component known to be large, so s stays well away from
  // zero. Forward +x with +y up gives trace 1, s about 2.83 and y = w = 0.707.
  if (trace > 0.f) {
    const float s = std::sqrt(trace + 1.f) * 2.f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

}  // namespace engine
