#pragma once
// Util: the game's shared helpers. Unit notation for the very large amounts (gold,
// damage, hit points, prices), double <-> text for the stored values, the
// exponential curves of the tables, and a few scene helpers.
//
// Everything runs on the main thread; the two builders are shared and unguarded.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Node;
struct Vec3;
struct Quat;
struct Color;
}  // namespace engine

namespace rb {

// How the large amounts are written: the game's letters (the default), scientific
// ("1.23e15") or engineering ("123e12") notation.
enum class NOTATION : int32_t { LETTERS = 0, SCIENTIFIC = 1, ENGINEERING = 2 };

class Util {
 public:
  // Unit divisors. Built by repeated multiplication in double precision (not decimal
  // literals), so the K..N5 thresholds keep the last-bit quirks players have always seen.
  static constexpr double _valM = 1000000.0;
  static constexpr double _valB = _valM * 1000.0;
  static constexpr double _valT = _valB * 1000.0;
  static constexpr double _valQa = _valT * 1000.0;
  static constexpr double _valQi = _valQa * 1000.0;
  static constexpr double _valSx = _valQi * 1000.0;
  static constexpr double _valSp = _valSx * 1000.0;
  static constexpr double _valOc = _valSp * 1000.0;
  static constexpr double _valNo = _valOc * 1000.0;
  static constexpr double _valDc = _valNo * 1000.0;
  static constexpr double _valN2 = _valDc * 1000.0;
  static constexpr double _valN3 = _valN2 * 1000.0;
  static constexpr double _valN4 = _valN3 * 1000.0;
  static constexpr double _valN5 = _valN4 * 1000.0;

  // Shared builder for save keys and short labels. Whoever fills it takes the text
  // out before calling anything else that may use it.
  static inline std::string _sb;
  // Used only by GetMoneyString; keeps its capacity between calls.
  static inline std::string _sbMoney;

  // Thousands separator of the "{0:n0}" format (the en-US culture by default).
  static void SetGroupSeparator(std::string_view i_separator);
  static const std::string& GroupSeparator();

  // Unit notation: "9,999", "10 K", "1,235 K", "10 M", "25 T" ... "100,000 N5".
  // A unit is used from ten of its units upward; values below 10,000 (and every
  // negative value) are printed whole. Infinity and NaN print "Infinity",
  // "-Infinity" and "NaN". Allocates nothing but the returned text.
  // Past the last unit (a million N5 and more) the letters give way to the scientific
  // form, so no amount is ever longer than a short label. With another notation chosen,
  // amounts from 10,000 (or from -10,000 down) are written in it.
  static std::string GetMoneyString(double i_value);
  // The notation of every money text (a setting of the player).
  static void SetNotation(NOTATION i_notation);
  static NOTATION Notation();

  // Shortest text that parses back to exactly the same double ("R" format).
  static std::string DoubleToString(double target);
  // 0 for empty text; unparsable text gives 0 and a warning in the log. Never throws.
  // Accepts surrounding blanks, a leading '+', and "inf"/"infinity"/"nan".
  static double StringToDouble(std::string_view target);

  // Doubles stored as text in the preferences store.
  static void SetDouble(std::string_view key, double value);
  static double GetDouble(std::string_view key, double defaultValue);
  static double GetDouble(std::string_view key);

  // i_add when i_level <= 0, else i_exp ^ i_level * i_slope + i_add.
  static double GetSlopeExp(int i_level, double i_slope, double i_exp, double i_add);

  // (r/255, g/255, b/255, 1).
  static engine::Color CreateHexColor(int i_r, int i_g, int i_b);

  // i_target repeated once per character (UTF-8 code point) of i_input: "용사" -> "??".
  static std::string ReplaceStringToChar(std::string_view input, char32_t target);

  // Horizontal advance of one character of a font at a size, in pixels.
  using GlyphAdvance = std::function<float(char32_t i_char, int i_fontSize)>;
  // Asked once with every character of the text before measuring, so a font cache
  // can render them in one go (may be empty).
  using GlyphPrepare = std::function<void(std::u32string_view i_chars, int i_fontSize)>;
  struct FontMetrics {
    GlyphPrepare prepare;
    GlyphAdvance advance;
  };
  // Sums the advance of every character of i_str at i_fontSize.
  static float CalculateStringLength(std::string_view i_str, const FontMetrics& i_font, int i_fontSize);
  // The same through the font registered under i_font (the front end registers its
  // fonts); with no font registered, a headless approximation: half the size for
  // narrow characters, the whole size for wide (CJK, Hangul) ones.
  static float CalculateStringLength(std::string_view i_str, std::string_view i_font, int i_fontSize);
  static void RegisterFont(std::string_view i_font, FontMetrics i_metrics);
  static void UnregisterFont(std::string_view i_font);

  // Collects the direct children first, then destroys each of them.
  static void DeleteAllChildren(engine::Node& i_trParent);

  // Per-frame drift back to a rest pose: local y to 0, the local position a
  // clamp01(dt * 0.8) of the way toward i_vOrigin, the world rotation slerped by
  // dt * 5 toward -180 degrees about the vertical axis (or toward i_qOrigin).
  static void UpdatePositionToOrigin(engine::Node& i_tr, const engine::Vec3& i_vOrigin);
  static void UpdatePositionToOrigin2(engine::Node& i_tr, const engine::Vec3& i_vOrigin,
                                      const engine::Quat& i_qOrigin);
};

}  // namespace rb
