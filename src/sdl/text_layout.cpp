#include "sdl/text_layout.hpp"

#include <algorithm>

#include "sdl/utf8.hpp"

namespace rb::sdl {
namespace {

using engine::ui::TextAnchor;
using engine::ui::TextRun;

// A unit that moves to the next line whole: a word with the spaces after it, one wide
// character, or a line break.
struct Token {
  std::size_t run;
  std::string text;   // without the trailing spaces
  std::string space;  // the spaces after it
  bool newline = false;
};

std::vector<Token> Tokenise(const std::vector<TextRun>& i_runs) {
  std::vector<Token> tokens;
  for (std::size_t r = 0; r < i_runs.size(); ++r) {
    const std::string& s = i_runs[r].text;
    std::size_t i = 0;
    Token current{r, {}, {}, false};
    const auto flush = [&] {
      if (!current.text.empty() || !current.space.empty()) tokens.push_back(current);
      current = Token{r, {}, {}, false};
    };
    while (i < s.size()) {
      const std::size_t start = i;
      const char32_t cp = utf8::Next(s, i);
      const std::string_view bytes(s.data() + start, i - start);
      if (cp == '\n') {
        flush();
        tokens.push_back(Token{r, {}, {}, true});
      } else if (cp == ' ' || cp == '\t') {
        current.space += ' ';
      } else if (utf8::BreaksAnywhere(cp)) {
        flush();
        current.text.append(bytes);
        // Closing punctuation stays with the character before it, and so do spaces.
        std::size_t j = i;
        while (j < s.size()) {
          std::size_t k = j;
          const char32_t next = utf8::Next(s, k);
          if (!utf8::ClosesPhrase(next)) break;
          current.text.append(s, j, k - j);
          j = k;
        }
        while (j < s.size() && (s[j] == ' ' || s[j] == '\t')) {
          current.space += ' ';
          ++j;
        }
        i = j;
        flush();
      } else {
        if (!current.space.empty()) flush();
        current.text.append(bytes);
      }
    }
    flush();
  }
  return tokens;
}

struct Builder {
  const TextLayoutInput& in;
  const TextMetrics& m;
  const std::vector<TextRun>& runs;
  std::vector<TextLine> lines;
  TextLine line;
  float maxSize = 0.f;  // of the current line

  float SizeOf(std::size_t i_run) const { return runs[i_run].size.value_or(in.fontSize); }
  bool BoldOf(std::size_t i_run) const { return in.bold || runs[i_run].bold; }
  bool ItalicOf(std::size_t i_run) const { return in.italic || runs[i_run].italic; }
  float Width(std::size_t i_run, std::string_view i_text) const {
    return i_text.empty() ? 0.f : m.width(i_text, SizeOf(i_run), BoldOf(i_run), ItalicOf(i_run));
  }

  // Adds text of run i_run at the end of the current line, merging with the last piece of
  // the same run.
  void Put(std::size_t i_run, std::string_view i_text, std::size_t i_runOfLast, bool& io_hasLast) {
    if (i_text.empty()) return;
    maxSize = std::max(maxSize, SizeOf(i_run));
    if (io_hasLast && i_runOfLast == i_run && !line.pieces.empty()) {
      TextPiece& p = line.pieces.back();
      p.text.append(i_text);
      p.width = Width(i_run, p.text);
    } else {
      TextPiece p;
      p.text = std::string(i_text);
      p.size = SizeOf(i_run);
      p.color = runs[i_run].color;
      p.bold = BoldOf(i_run);
      p.italic = ItalicOf(i_run);
      p.width = Width(i_run, p.text);
      line.pieces.push_back(std::move(p));
      io_hasLast = true;
    }
    RecomputeWidth();
  }

  void RecomputeWidth() {
    float x = 0.f;
    for (TextPiece& p : line.pieces) {
      p.x = x;
      x += p.width;
    }
    line.width = x;
  }

  void EndLine() {
    // Trailing spaces take no room at the end of a line.
    while (!line.pieces.empty()) {
      TextPiece& p = line.pieces.back();
      const std::size_t keep = p.text.find_last_not_of(' ');
      if (keep == std::string::npos) {
        line.pieces.pop_back();
        continue;
      }
      if (keep + 1 < p.text.size()) {
        p.text.resize(keep + 1);
        p.width = m.width(p.text, p.size, p.bold, p.italic);
      }
      break;
    }
    RecomputeWidth();
    const float size = maxSize > 0.f ? maxSize : in.fontSize;
    line.height = m.lineHeight(size) * in.lineSpacing;
    line.ascent = m.ascent(size);
    lines.push_back(std::move(line));
    line = TextLine{};
    maxSize = 0.f;
  }
};

}  // namespace

TextLayout LayOutText(const TextLayoutInput& i_input, const TextMetrics& i_metrics) {
  TextLayout out;
  if (i_input.runs == nullptr || i_input.runs->empty()) return out;
  const std::vector<TextRun>& runs = *i_input.runs;
  Builder b{i_input, i_metrics, runs, {}, {}, 0.f};
  const bool wrap = i_input.wrap && i_input.width > 0.f;
  bool hasLast = false;
  std::size_t lastRun = 0;

  for (const Token& t : Tokenise(runs)) {
    if (t.newline) {
      b.maxSize = std::max(b.maxSize, b.SizeOf(t.run));
      b.EndLine();
      hasLast = false;
      continue;
    }
    if (wrap && !b.line.pieces.empty()) {
      const float w = b.Width(t.run, t.text);
      if (b.line.width + w > i_input.width + 0.01f) {
        b.EndLine();
        hasLast = false;
      }
    }
    std::string_view word = t.text;
    // A word wider than the whole line is cut between characters.
    if (wrap && b.line.pieces.empty() && b.Width(t.run, word) > i_input.width) {
      while (!word.empty()) {
        std::size_t cut = 0, next = 0;
        while (next < word.size()) {
          std::size_t probe = next;
          utf8::Next(word, probe);
          if (cut > 0 && b.Width(t.run, word.substr(0, probe)) > i_input.width) break;
          cut = next = probe;
        }
        b.Put(t.run, word.substr(0, cut), lastRun, hasLast);
        lastRun = t.run;
        word.remove_prefix(cut);
        if (!word.empty()) {
          b.EndLine();
          hasLast = false;
        }
      }
    } else {
      b.Put(t.run, word, lastRun, hasLast);
      lastRun = t.run;
    }
    if (!t.space.empty() && !(wrap && b.line.pieces.empty())) {
      b.Put(t.run, t.space, lastRun, hasLast);
      lastRun = t.run;
    }
  }
  // A trailing line break adds no empty line (it would push centred texts up).
  if (!b.line.pieces.empty() || b.lines.empty()) b.EndLine();

  // Lines below the rect are dropped, but never the first one.
  float y = 0.f;
  for (std::size_t i = 0; i < b.lines.size(); ++i) {
    TextLine& l = b.lines[i];
    if (i > 0 && i_input.truncate && y + l.height > i_input.height + 0.5f) break;
    l.y = y;
    y += l.height;
    out.lines.push_back(std::move(l));
  }
  out.height = y;

  // Alignment.
  const int a = static_cast<int>(i_input.alignment);
  const int column = a % 3;  // left, centre, right
  const int row = a / 3;     // upper, middle, lower
  const float dy = row == 0 ? 0.f : (row == 1 ? (i_input.height - out.height) * 0.5f : i_input.height - out.height);
  for (TextLine& l : out.lines) {
    l.y += dy;
    const float dx = column == 0 ? 0.f : (column == 1 ? (i_input.width - l.width) * 0.5f : i_input.width - l.width);
    for (TextPiece& p : l.pieces) p.x += dx;
  }
  return out;
}

}  // namespace rb::sdl
