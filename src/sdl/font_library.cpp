/*
 * Picks one font file at construction and then hands out faces of it by pixel size and style.
 * Resolve settles the regular and bold files through fontconfig; Face looks a size up in a
 * least-recently-used cache and calls Open on a miss. Open falls back to the bitmap face, so
 * callers get a FontFace whether or not a font file exists. Measure and the engine hooks go
 * through the same cache, so measuring a text can open or close faces too.
 */
#include "sdl/font_library.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "data/util.hpp"
#include "engine/log.hpp"
#include "engine/ui/text.hpp"
#include "sdl/bitmap_font.hpp"
#include "sdl/utf8.hpp"

namespace rb::sdl {
namespace {

// Sizes in use at once stay open; the rest close (a zooming number must not open hundreds).
// A face of a Korean font holds about 230 KB; a battle uses some twenty sizes at a time.
constexpr std::size_t kMaxOpenFaces = 24;
constexpr int kStyleBold = 1;
constexpr int kStyleItalic = 2;

class TtfFace final : public FontFace {
 public:
  // Takes ownership of the font; the destructor closes it, so it must run before TTF_Quit.
  explicit TtfFace(TTF_Font* i_font) : _font(i_font) {}
  ~TtfFace() override { TTF_CloseFont(_font); }

  int Width(std::string_view i_text) override {
    if (i_text.empty()) return 0;
    int w = 0, h = 0;
    // SDL_ttf needs a terminating zero, which a string_view does not promise.
    const std::string text(i_text);
    if (TTF_SizeUTF8(_font, text.c_str(), &w, &h) != 0) return 0;
    return w;
  }
  int LineHeight() override { return TTF_FontLineSkip(_font); }
  int Ascent() override { return TTF_FontAscent(_font); }
  float Advance(char32_t i_char) override {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(_font, static_cast<Uint32>(i_char), &minx, &maxx, &miny, &maxy, &advance) != 0) return 0.f;
    return static_cast<float>(advance);
  }
  SDL_Surface* Render(std::string_view i_text) override {
    if (i_text.empty()) return nullptr;
    const std::string text(i_text);
    SDL_Surface* s = TTF_RenderUTF8_Blended(_font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (s == nullptr) return nullptr;
    // Callers rely on ARGB8888 pixels, so any other format is converted and the first surface
    // freed. A failed conversion returns null.
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return converted;
  }

 private:
  TTF_Font* _font;
};

class BitmapFace final : public FontFace {
 public:
  BitmapFace(int i_pixelSize, bool i_bold) : _scale(BitmapFont::ScaleFor(i_pixelSize)), _bold(i_bold) {}

  int Width(std::string_view i_text) override { return BitmapFont::Width(i_text, _scale); }
  int LineHeight() override { return BitmapFont::kLineHeight * _scale; }
  // The extra 1 matches Render, which leaves one empty font row above each glyph.
  int Ascent() override { return (BitmapFont::kGlyphHeight + 1) * _scale; }
  float Advance(char32_t) override { return static_cast<float>(BitmapFont::kAdvance * _scale); }
  SDL_Surface* Render(std::string_view i_text) override {
    const int w = Width(i_text);
    if (w <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, LineHeight(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) return nullptr;
    SDL_FillRect(s, nullptr, 0);
    auto* pixels = static_cast<Uint32*>(s->pixels);
    // SDL gives the pitch in bytes; the loop below indexes whole 32-bit pixels.
    const int pitch = s->pitch / 4;
    int x0 = 0;
    std::size_t i = 0;
    while (i < i_text.size()) {
      const std::uint8_t* rows = BitmapFont::Glyph(utf8::Next(i_text, i));
      for (int row = 0; row < BitmapFont::kGlyphHeight; ++row) {
        for (int col = 0; col < BitmapFont::kGlyphWidth + (_bold ? 1 : 0); ++col) {
          // Bit 4 of a row is its leftmost column. Bold also lights the pixel to the right of each
          // set one: column 1 tests its own bit 3 and, through 5 - col, bit 4 of column 0. That is
          // why bold glyphs run one column wider.
          const bool on = (col < BitmapFont::kGlyphWidth && (rows[row] >> (4 - col) & 1)) ||
                          (_bold && col > 0 && (rows[row] >> (5 - col) & 1));
          if (!on) continue;
          for (int dy = 0; dy < _scale; ++dy) {
            for (int dx = 0; dx < _scale; ++dx) {
              const int x = x0 + col * _scale + dx;
              const int y = (row + 1) * _scale + dy;
              // Keeps a bold glyph's extra column from writing past the right edge into the next
              // row.
              if (x < w) pixels[y * pitch + x] = 0xFFFFFFFFu;
            }
          }
        }
      }
      x0 += BitmapFont::kAdvance * _scale;
    }
    return s;
  }

 private:
  int _scale;
  bool _bold;
};

// Lets spellings of one family compare equal: "DejaVu Sans" and "dejavu-sans" both become
// "dejavusans".
std::string Normalised(std::string_view i_family) {
  std::string out;
  for (const char c : i_family) {
    if (c != ' ' && c != '-' && c != '_') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return out;
}

struct FcFound {
  std::string file;
  std::string family;  // the first family name the font gives
  bool familyMatches = false;
  bool hangul = false;
};

// fontconfig's best match for a pattern ("NanumGothic", ":lang=ko", "DejaVu Sans:bold").
std::optional<FcFound> MatchFont(const std::string& i_pattern, std::string_view i_family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(i_pattern.c_str()));
  if (pattern == nullptr) return std::nullopt;
  // Both substitutions have to run before FcFontMatch: they apply the user's configuration and
  // fill in the defaults the matcher expects.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  FcFound found;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
    // The string belongs to the match pattern, so it is copied before FcPatternDestroy below.
    found.file = reinterpret_cast<const char*>(file);
  }
  const std::string wanted = Normalised(i_family);
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    const std::string name = reinterpret_cast<const char*>(family);
    if (i == 0) found.family = name;
    // fontconfig answers with its closest font even when the family is not installed, so only this
    // comparison tells a real hit from a substitute. A font may list several names, and a match on
    // one is enough.
    if (!wanted.empty() && Normalised(name) == wanted) found.familyMatches = true;
  }
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && chars != nullptr) {
    // Two syllables serve as a sample of Hangul coverage; both must be present.
    found.hangul = FcCharSetHasChar(chars, 0xAC00) && FcCharSetHasChar(chars, 0xD55C);
  }
  FcPatternDestroy(match);
  if (found.file.empty()) return std::nullopt;
  return found;
}

// fontconfig can list formats SDL_ttf cannot load, so a candidate is tried once before it is
// chosen.
bool Opens(const std::string& i_file) {
  TTF_Font* font = TTF_OpenFont(i_file.c_str(), 16);
  if (font == nullptr) return false;
  TTF_CloseFont(font);
  return true;
}

std::string Quoted(const std::vector<std::string>& i_names) {
  std::string out;
  for (const std::string& n : i_names) {
    if (!out.empty()) out += ", ";
    out += "\"" + n + "\"";
  }
  return out;
}

}  // namespace

FontLibrary::FontLibrary() : FontLibrary(Options{}) {}

FontLibrary::FontLibrary(Options i_options) : _options(std::move(i_options)) { Resolve(); }

FontLibrary::~FontLibrary() {
  // The hooks capture this, so they go first. Only then are the faces closed, and FcFini runs only
  // if FcInit succeeded.
  UninstallMeasureHooks();
  _faces.clear();
  if (_fontconfig) FcFini();
}

void FontLibrary::Resolve() {
  const std::vector<std::string>& families = _options.families;
  const std::string primary = families.empty() ? std::string() : families.front();
  _fontconfig = _options.useFontconfig && FcInit();
  if (_fontconfig) {
    // The loop stops at the first usable file. The search for any Korean font sits inside the pass
    // for family 0, so it comes before the second family: with the default options, a missing
    // "NanumGothic" leads to ":lang=ko", and "DejaVu Sans" is tried only if that fails too.
    for (std::size_t i = 0; i < families.size() && _regularFile.empty(); ++i) {
      std::optional<FcFound> found = MatchFont(families[i], families[i]);
      if (found && found->familyMatches && Opens(found->file)) {
        _regularFile = found->file;
        _family = families[i];
        if (i > 0) {
          engine::LogWarning("Fonts : \"" + primary + "\" not found; using \"" + _family + "\" (" + _regularFile +
                             ")" + (found->hangul ? "" : ", which has no Hangul: Korean texts show as boxes"));
        }
      } else if (i == 0 && _options.anyKoreanFont) {
        // No family is wanted here, so familyMatches stays false and Hangul coverage decides
        // instead.
        std::optional<FcFound> korean = MatchFont(":lang=ko", "");
        if (korean && korean->hangul && Opens(korean->file)) {
          _regularFile = korean->file;
          _family = korean->family;
          engine::LogWarning("Fonts : \"" + primary + "\" not found; using \"" + _family + "\" (" + _regularFile + ")");
        }
      }
    }
    if (!_regularFile.empty()) {
      std::optional<FcFound> bold = MatchFont(_family + ":bold", _family);
      // A substitute family or the regular file itself does not count as bold; _boldFile then
      // stays empty and Open asks SDL_ttf to embolden the regular file.
      if (bold && bold->familyMatches && bold->file != _regularFile && Opens(bold->file)) _boldFile = bold->file;
    }
  }
  if (_regularFile.empty()) {
    engine::LogWarning("Fonts : no font file found for " + Quoted(families) +
                       "; texts are drawn with the built-in bitmap font");
  } else {
    engine::Log("Fonts : " + _family + " (" + _regularFile + ")");
  }
}

std::unique_ptr<FontFace> FontLibrary::Open(int i_pixelSize, bool i_bold, bool i_italic) {
  if (!_regularFile.empty()) {
    const bool boldFile = i_bold && !_boldFile.empty();
    const std::string& file = boldFile ? _boldFile : _regularFile;
    if (TTF_Font* font = TTF_OpenFont(file.c_str(), i_pixelSize)) {
      int style = TTF_STYLE_NORMAL;
      // A real bold file must not be emboldened a second time.
      if (i_bold && !boldFile) style |= TTF_STYLE_BOLD;
      if (i_italic) style |= TTF_STYLE_ITALIC;
      TTF_SetFontStyle(font, style);
      TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
      return std::make_unique<TtfFace>(font);
    }
    engine::LogError("Fonts : cannot open " + file + " at " + std::to_string(i_pixelSize) + " px: " + TTF_GetError());
  }
  return std::make_unique<BitmapFace>(i_pixelSize, i_bold);
}

// The reference lasts only while the face is cached: a later call that opens another size may
// close it, so fetch the face again rather than keep it.
FontFace& FontLibrary::Face(int i_pixelSize, bool i_bold, bool i_italic) {
  const int size = std::clamp(i_pixelSize, kMinPixelSize, kMaxPixelSize);
  // The style bits combine, so bold italic is 3. KeyHash multiplies the size by 8, which leaves
  // room for them: size 20 in bold italic hashes 163.
  const Key key{size, (i_bold ? kStyleBold : 0) | (i_italic ? kStyleItalic : 0)};
  if (auto it = _faces.find(key); it != _faces.end()) {
    // splice moves the list node without invalidating iterators, so the stored use stays correct.
    _recent.splice(_recent.begin(), _recent, it->second.use);
    return *it->second.face;
  }
  // Makes room before adding: at 24 faces the oldest closes, leaving 23, and the new one brings it
  // back to 24. _recent and _faces must hold the same keys. The erase comes before pop_back
  // because it reads the key from the list node.
  while (_faces.size() >= kMaxOpenFaces && !_recent.empty()) {
    _faces.erase(_recent.back());
    _recent.pop_back();
  }
  _recent.push_front(key);
  Entry& entry = _faces[key];
  entry.face = Open(size, i_bold, i_italic);
  entry.use = _recent.begin();
  return *entry.face;
}

float FontLibrary::Measure(std::string_view i_text, float i_size, bool i_bold) {
  // Written as a negation so that a NaN size also gives 0.
  if (i_text.empty() || !(i_size > 0.f)) return 0.f;
  // Measured at a whole pixel size, then scaled to the asked size.
  const int px = std::clamp(static_cast<int>(std::lround(i_size)), kMinPixelSize, kMaxPixelSize);
  // At size 18.4 the text is measured at 18 px; a width of 90 becomes 90 * 18.4 / 18 = 92.
  return static_cast<float>(Face(px, i_bold).Width(i_text)) * (i_size / static_cast<float>(px));
}

void FontLibrary::InstallMeasureHooks() {
  engine::ui::Text::SetMeasureHook(
      [this](std::string_view i_text, const std::string&, float i_size, bool i_bold) {
        return Measure(i_text, i_size, i_bold);
      });
  rb::Util::FontMetrics metrics;
  // Uses the regular face, since this callback is told no style. Sizes outside the range are
  // scaled from the nearest limit: 500 is measured at 400 and multiplied by 1.25.
  metrics.advance = [this](char32_t i_char, int i_fontSize) {
    const int px = std::clamp(i_fontSize, kMinPixelSize, kMaxPixelSize);
    return Face(px, false).Advance(i_char) * (static_cast<float>(i_fontSize) / static_cast<float>(px));
  };
  // The screens name no font of their own: the default name is the one to register.
  rb::Util::RegisterFont("", metrics);
  _hooks = true;
}

void FontLibrary::UninstallMeasureHooks() {
  // A library that never installed its hooks must not remove those of another.
  if (!_hooks) return;
  engine::ui::Text::SetMeasureHook({});
  rb::Util::UnregisterFont("");
  _hooks = false;
}

}  // namespace rb::sdl
