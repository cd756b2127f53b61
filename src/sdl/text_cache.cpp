/*
 * Turns a text, pixel size and style into a texture and remembers it under a key made of them. Get
 * renders on a miss and stamps the entry with the current frame number; EndFrame evicts by that
 * stamp, then advances the number. EndFrame has to follow the frame's drawing, since it may
 * destroy textures that Get handed out.
 */
#include "sdl/text_cache.hpp"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "sdl/font_library.hpp"

namespace rb::sdl {

TextCache::TextCache(SDL_Renderer* i_renderer, FontLibrary& i_fonts, std::size_t i_budgetBytes)
    : _renderer(i_renderer), _fonts(i_fonts), _budget(i_budgetBytes) {}

TextCache::~TextCache() { Clear(); }

const TextCache::Entry& TextCache::Get(std::string_view i_text, int i_pixelSize, bool i_bold, bool i_italic) {
  _key.assign(i_text);
  // Keeps the text apart from the size: without it "1" at 12 and "11" at 2 would share a key.
  _key += '\x1f';
  _key += std::to_string(i_pixelSize);
  _key += i_bold ? 'b' : '-';
  _key += i_italic ? 'i' : '-';
  auto it = _entries.find(_key);
  if (it == _entries.end()) {
    Entry entry;
    FontFace& face = _fonts.Face(i_pixelSize, i_bold, i_italic);
    entry.ascent = face.Ascent();
    if (SDL_Surface* surface = face.Render(i_text)) {
      entry.texture = SDL_CreateTextureFromSurface(_renderer, surface);
      if (entry.texture != nullptr) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        entry.width = surface->w;
        entry.height = surface->h;
        _bytes += static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4u;
      }
      SDL_FreeSurface(surface);
      ++_renders;
    }
    // A failed render is stored too, with a null texture, so it is not retried while the entry
    // lasts.
    it = _entries.emplace(_key, entry).first;
  }
  it->second.lastUsed = _frame;
  return it->second;
}

void TextCache::EndFrame() {
  const auto release = [&](Entry& i_entry) {
    if (i_entry.texture != nullptr) {
      SDL_DestroyTexture(i_entry.texture);
      // The clamp keeps the unsigned count from wrapping below zero.
      _bytes -= std::min(_bytes, static_cast<std::size_t>(i_entry.width) * static_cast<std::size_t>(i_entry.height) * 4u);
    }
  };
  for (auto it = _entries.begin(); it != _entries.end();) {
    // An entry used this frame gives 0; one last used in frame 1 goes at the end of frame 602.
    if (_frame - it->second.lastUsed > kIdleFrames) {
      release(it->second);
      it = _entries.erase(it);
    } else {
      ++it;
    }
  }
  if (_bytes > _budget) {
    // Oldest first, down to three quarters of the budget; this frame's texts stay.
    std::vector<std::pair<std::uint64_t, std::string>> byAge;
    byAge.reserve(_entries.size());
    for (const auto& [key, entry] : _entries) byAge.emplace_back(entry.lastUsed, key);
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [used, key] : byAge) {
      // The list is sorted by stamp, so once one entry of this frame is met the rest are of this
      // frame too.
      if (_bytes <= _budget / 4 * 3 || used == _frame) break;
      auto it = _entries.find(key);
      release(it->second);
      _entries.erase(it);
    }
  }
  ++_frame;
}

void TextCache::Clear() {
  for (auto& [key, entry] : _entries) {
    if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
  }
  _entries.clear();
  _bytes = 0;
}

}  // namespace rb::sdl
