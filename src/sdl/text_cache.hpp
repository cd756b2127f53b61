#pragma once
// Rendered texts kept as textures: each distinct (text, pixel size, style) is rendered once in
// white and coloured when drawn, so a damage number that shows for a second costs one render.
// Textures not drawn for a while, or the oldest ones past a memory budget, are let go at the
// end of a frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace rb::sdl {

class FontLibrary;

class TextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;  // null for an empty or unrenderable text
    int width = 0;                   // pixels
    int height = 0;
    int ascent = 0;
    std::uint64_t lastUsed = 0;
  };

  // A busy battle frame shows about 0.6 MB of texts; the rest is what was shown lately.
  static constexpr std::size_t kDefaultBudgetBytes = 2u << 20;
  static constexpr std::uint64_t kIdleFrames = 600;  // about ten seconds at 60 frames a second

  TextCache(SDL_Renderer* i_renderer, FontLibrary& i_fonts, std::size_t i_budgetBytes = kDefaultBudgetBytes);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The text rendered at a pixel size; the entry stays valid until EndFrame.
  const Entry& Get(std::string_view i_text, int i_pixelSize, bool i_bold, bool i_italic);

  // Lets go of idle and over-budget textures.
  void EndFrame();
  // Every texture gone (the renderer lost them).
  void Clear();

  std::size_t size() const { return _entries.size(); }
  std::size_t bytes() const { return _bytes; }
  std::uint64_t renders() const { return _renders; }

 private:
  SDL_Renderer* _renderer;
  FontLibrary& _fonts;
  std::size_t _budget;
  std::unordered_map<std::string, Entry> _entries;
  std::size_t _bytes = 0;
  std::uint64_t _frame = 1;
  std::uint64_t _renders = 0;
  std::string _key;  // scratch
};

}  // namespace rb::sdl
