#pragma once
// Fonts for every text the game draws: a font with Hangul found through fontconfig
// ("NanumGothic" first, any Korean-capable font next, "DejaVu Sans" after that), opened with
// SDL_ttf at whatever pixel sizes are asked for, and the built-in bitmap font when no font
// file is there at all. The log says once which font is in use and what was missing.
//
// Needs TTF_Init before use (the front end does it).
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace rb::sdl {

// One font at one pixel size and style.
class FontFace {
 public:
  virtual ~FontFace() = default;
  // Pixels wide of a UTF-8 text.
  virtual int Width(std::string_view i_text) = 0;
  // Pixels from one line's top to the next.
  virtual int LineHeight() = 0;
  // Pixels from the line's top to the baseline.
  virtual int Ascent() = 0;
  // Horizontal advance of one character in pixels.
  virtual float Advance(char32_t i_char) = 0;
  // The text in white on transparent (32-bit ARGB), or null for an empty text; the caller
  // frees it.
  virtual SDL_Surface* Render(std::string_view i_text) = 0;
};

class FontLibrary {
 public:
  struct Options {
    // Families tried in order; the first is expected to cover Hangul.
    std::vector<std::string> families{"NanumGothic", "DejaVu Sans"};
    // When the first family is missing, any font that covers Hangul may stand in for it.
    bool anyKoreanFont = true;
    // False skips fontconfig entirely (the built-in font).
    bool useFontconfig = true;
  };

  static constexpr int kMinPixelSize = 4;
  static constexpr int kMaxPixelSize = 400;

  FontLibrary();
  explicit FontLibrary(Options i_options);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The face at a pixel size (clamped to the range above); never null.
  FontFace& Face(int i_pixelSize, bool i_bold, bool i_italic = false);

  // The font file in use (empty with the built-in font) and its family.
  const std::string& fontFile() const { return _regularFile; }
  const std::string& fontFamily() const { return _family; }
  bool builtIn() const { return _regularFile.empty(); }

  // Width in canvas units of a text at a size in canvas units (for layout rules).
  float Measure(std::string_view i_text, float i_size, bool i_bold);

  // Lets the game's text widths come from this library (engine::ui::Text and rb::Util);
  // Uninstall (and the destructor) put the estimates back.
  void InstallMeasureHooks();
  void UninstallMeasureHooks();

  std::size_t openFaces() const { return _faces.size(); }

 private:
  struct Key {
    int size;
    int style;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& i_key) const { return std::hash<int>()(i_key.size * 8 + i_key.style); }
  };
  struct Entry {
    std::unique_ptr<FontFace> face;
    std::list<Key>::iterator use;
  };

  void Resolve();
  std::unique_ptr<FontFace> Open(int i_pixelSize, bool i_bold, bool i_italic);

  Options _options;
  std::string _regularFile;
  std::string _boldFile;  // empty: the regular file made bold by SDL_ttf
  std::string _family;
  std::unordered_map<Key, Entry, KeyHash> _faces;
  std::list<Key> _recent;  // most recently used first
  bool _hooks = false;
  bool _fontconfig = false;  // initialised by this library
};

}  // namespace rb::sdl
