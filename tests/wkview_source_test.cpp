// wkview's one-pass source against a plain reference: random texts, with runs of white space
// and tokens longer than what the source keeps, are read as the readers read them, and every
// place the source gives (line, column, the culprit's first characters, or the end of the
// file) must be the one found by searching the whole text in memory, as the viewer once did;
// so must the vertex count that a graph file's layout fits.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/run.h"
#include "viewer/source.h"

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// --- The reference: the whole text at hand --------------------------------------------------

// Where the culprit starts: at `at` inside a token, the token that ends at `at`, else the next
// one; then `back` tokens earlier. text.size() when only white space remains.
std::size_t culprit_start(const std::string& text, std::size_t at, int back) {
  at = std::min(at, text.size());
  std::size_t start = at;
  if (at < text.size() && !is_space(text[at])) {
    start = at;
  } else if (at > 0 && !is_space(text[at - 1])) {
    start = at - 1;
    while (start > 0 && !is_space(text[start - 1])) --start;
  } else {
    while (start < text.size() && is_space(text[start])) ++start;
  }
  for (; back > 0 && start > 0; --back) {
    std::size_t end = start;
    while (end > 0 && is_space(text[end - 1])) --end;
    if (end == 0) break;
    start = end - 1;
    while (start > 0 && !is_space(text[start - 1])) --start;
  }
  return start;
}

wkview::Place reference_place(const std::string& text, std::size_t at, int back) {
  wkview::Place p;
  p.known = true;
  const std::size_t start = culprit_start(text, at, back);
  p.line = p.column = 1;
  for (std::size_t i = 0; i < start; ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  p.end_of_file = start == text.size();
  for (std::size_t i = start; i < text.size() && !is_space(text[i]) &&
                              p.token.size() < wkview::Source::token_room; ++i)
    p.token += text[i];
  return p;
}

std::vector<std::string> tokens_of(const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_space(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_space(text[i])) ++i;
    if (i > start) tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

long count_token(const std::string& s) {
  if (s.empty() || s[0] == '-' || s[0] == '+' || s.size() > 25) return -1;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 0);
  if (errno != 0 || end != s.c_str() + s.size() || v > 32767) return -1;
  return v;
}

std::optional<int> reference_vertex_count(const std::string& text, int given) {
  const auto tokens = tokens_of(text);
  const auto fits = [&](std::size_t n) {
    if (3 * n >= tokens.size()) return false;
    const long count = count_token(tokens[3 * n]);
    return count >= 0 && tokens.size() == 3 * n + 1 + 2 * static_cast<std::size_t>(count);
  };
  if (fits(static_cast<std::size_t>(given))) return std::nullopt;
  for (std::size_t n = 1; n <= 32767 && 3 * n < tokens.size(); ++n) {
    if (fits(n)) return static_cast<int>(n);
  }
  return std::nullopt;
}

// --- Random texts ---------------------------------------------------------------------------

// Tokens of the kinds the readers meet, between white space that is now and then long
// enough to cross the source's ring several times over.
std::string random_text(std::mt19937& random) {
  const char* words[] = {"0", "7", "-3", "1.5", "abc", "0x1F", "1e", "nan", "2x0", "32767"};
  std::string text;
  const int tokens = static_cast<int>(random() % 60);
  for (int t = 0; t < tokens; ++t) {
    const auto r = random() % 100;
    const std::size_t gap = r < 3 ? 9000 + random() % 30000 : r < 10 ? 100 + random() % 900 : 1 + random() % 3;
    for (std::size_t i = 0; i < gap; ++i) text += " \n\t"[random() % 3];
    if (random() % 20 == 0) {
      text += std::string(5000 + random() % 20000, "19"[random() % 2]);  // a long number
    } else {
      text += words[random() % std::size(words)];
    }
  }
  if (random() % 2 == 0) text += "\n";
  return text;
}

// A graph file's layout: n vertices, an entry count and that many pairs, spaced at random.
std::string random_graph(std::mt19937& random, int& vertices) {
  vertices = 1 + static_cast<int>(random() % 40);
  const int entries = static_cast<int>(random() % 40);
  std::string text;
  const auto gap = [&] {
    text += random() % 15 == 0 ? std::string(9000 + random() % 9000, ' ') : std::string(" ");
  };
  for (int i = 0; i < 3 * vertices; ++i, gap()) text += std::to_string(random() % 9);
  text += std::to_string(entries);
  for (int i = 0; i < 2 * entries; ++i) {
    gap();
    text += std::to_string(random() % 5);
  }
  return text;
}

std::string file_of(const std::string& text) {
  static const auto dir = wirekit::test::fresh_dir("wkview-source");
  const std::string path = (dir / "text").string();
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Reads the stream as the readers do (white space skipped, a token taken in part or whole, one
// character looked at and given back) and marks places where they stop, back 0 or 1.
struct Marked {
  std::size_t mark;
  long position;
  int back;
};

std::vector<Marked> read_like_the_readers(wkview::Source& source, std::mt19937& random) {
  std::FILE* f = source.stream();
  std::vector<Marked> marks;
  const auto mark_here = [&] {
    const long at = std::ftell(f);
    const int back = static_cast<int>(random() % 2);
    marks.push_back({source.mark(at, back), at, back});
  };
  for (;;) {
    int c;
    do c = std::getc(f); while (c != EOF && is_space(static_cast<char>(c)));
    if (c == EOF) {
      if (random() % 2 == 0) mark_here();
      return marks;
    }
    std::ungetc(c, f);
    if (random() % 8 == 0) mark_here();  // at a token's start
    const auto take = random() % 40;     // then part of it, or all
    for (unsigned long i = 0; i < take || take == 39; ++i) {
      c = std::getc(f);
      if (c == EOF || is_space(static_cast<char>(c))) break;
    }
    if (c != EOF) std::ungetc(c, f);
    if (random() % 6 == 0) mark_here();  // inside it, or just past it
  }
}

TEST(WkviewSource, PlacesAreThoseOfTheWholeText) {
  std::mt19937 random(20);
  int compared = 0;
  for (int round = 0; round < 200; ++round) {
    const std::string text = random_text(random);
    std::string error;
    const auto source = wkview::Source::open(file_of(text), error);
    ASSERT_TRUE(source) << error;
    const auto marks = read_like_the_readers(*source, random);
    for (const Marked& m : marks) {
      const wkview::Place got = source->place(m.mark);
      const wkview::Place want = reference_place(text, static_cast<std::size_t>(m.position), m.back);
      EXPECT_TRUE(got.known);
      EXPECT_EQ(got.line, want.line) << "round " << round << " at " << m.position << " back " << m.back;
      EXPECT_EQ(got.column, want.column) << "round " << round << " at " << m.position;
      EXPECT_EQ(got.end_of_file, want.end_of_file) << "round " << round << " at " << m.position;
      EXPECT_EQ(got.token, want.token) << "round " << round << " at " << m.position;
      ++compared;
    }
  }
  EXPECT_GT(compared, 500);
}

TEST(WkviewSource, VertexCountHintIsThatOfTheWholeText) {
  std::mt19937 random(21);
  int hinted = 0;
  for (int round = 0; round < 100; ++round) {
    int vertices = 0;
    std::string text = random_graph(random, vertices);
    if (round % 3 == 1) text += " 5";  // a layout that fits no count
    std::string error;
    const auto source = wkview::Source::open(file_of(text), error);
    ASSERT_TRUE(source) << error;
    while (std::getc(source->stream()) != EOF) {
    }
    const int given = 1 + static_cast<int>(random() % 50);
    const auto want = reference_vertex_count(text, given);
    EXPECT_EQ(source->other_vertex_count(given), want) << "round " << round << " given " << given;
    hinted += want.has_value();
  }
  EXPECT_GT(hinted, 20);
}

}  // namespace
