// fontgen: turns Debian's console fonts (PSF, 8 pixels wide and 8, 14 or 16 high, with a
// Unicode table) and the Hershey vector fonts (.jhf) into the C++ tables of the text renderer.
// Run by the build.
//
//   fontgen OUT.cpp HERSHEY_DIR CONSOLE_FONT...
//
// The console fonts are taken by height: one table of code page 437 for each of 8, 14 and 16
// rows, all three needed. Each code takes its glyph from the first font of its height whose
// Unicode table holds the code's character; the few drawings below stand in where the packages
// have no glyph, or where their 8x8 glyph is not the character (their Greek letters are box
// pieces). The 14-row fonts lack a few codes and draw a few others as other characters: those
// take their 16-row glyph without its top and bottom rows, which are blank for each of them.
#include <zlib.h>

#include "surface/model/cp437.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using wirekit::surface::cp437;

// One row a byte, the leftmost pixel in the top bit; as many rows as the font is high.
using Glyph = std::vector<std::uint8_t>;
constexpr int heights[] = {8, 14, 16};

// Our own drawings, '#' a lit pixel, for the codes above that the packages lack or draw as
// something else.
struct Drawing {
  int code;
  const char* rows[8];
};
constexpr Drawing drawings[] = {
    {0x00, {"........", "........", "........", "........", "........", "........", "........", "........"}},
    {0x10, {"#.......", "###.....", "#####...", "#######.", "#####...", "###.....", "#.......", "........"}},
    {0x11, {"......#.", "....###.", "..#####.", "#######.", "..#####.", "....###.", "......#.", "........"}},
    {0x9E, {"####....", "##.##...", "##.##.#.", "####.###", "##....#.", "##....#.", "##.....#", "........"}},
    {0xA9, {"........", "........", "........", "######..", "##......", "##......", "........", "........"}},
    {0xE0, {"........", "........", ".###.##.", "##.###..", "##..#...", "##.###..", ".###.##.", "........"}},
    {0xE2, {"#######.", "##...##.", "##......", "##......", "##......", "##......", "##......", "........"}},
    {0xE3, {"........", "#######.", ".##.##..", ".##.##..", ".##.##..", ".##.##..", ".##.##..", "........"}},
    {0xE4, {"#######.", "##...##.", ".##.....", "..##....", ".##.....", "##...##.", "#######.", "........"}},
    {0xE5, {"........", "........", ".######.", "##.##...", "##.##...", "##.##...", ".###....", "........"}},
    {0xE7, {"........", "........", ".######.", "##.##...", "...##...", "...##...", "...###..", "........"}},
    {0xE8, {"######..", "..##....", ".####...", "##..##..", "##..##..", ".####...", "..##....", "######.."}},
    {0xE9, {"..###...", ".##.##..", "##...##.", "#######.", "##...##.", ".##.##..", "..###...", "........"}},
    {0xEA, {"..###...", ".##.##..", "##...##.", "##...##.", ".##.##..", ".##.##..", "###.###.", "........"}},
    {0xEB, {"..####..", ".##.....", "..##....", ".#####..", "##..##..", "##..##..", ".####...", "........"}},
    {0xEC, {"........", "........", ".##.##..", "##.#.##.", "##.#.##.", ".##.##..", "........", "........"}},
    {0xED, {".....##.", "....##..", ".######.", "##.##.##", "##.##.##", ".######.", ".##.....", "##......"}},
    {0xEE, {"..###...", ".##.....", "##......", "#####...", "##......", ".##.....", "..###...", "........"}},
    {0xEF, {"........", ".####...", "##..##..", "##..##..", "##..##..", "##..##..", "##..##..", "........"}},
    {0xF0, {"........", "######..", "........", "######..", "........", "######..", "........", "........"}},
};

// The same for 16 rows: the codes that no 16-row font of the packages has.
struct Drawing16 {
  int code;
  const char* rows[16];
};
constexpr Drawing16 drawings16[] = {
    {0x00, {"........", "........", "........", "........", "........", "........", "........", "........",
            "........", "........", "........", "........", "........", "........", "........", "........"}},
    {0x10, {"........", "........", "#.......", "##......", "###.....", "####....", "#####...", "#######.",
            "#####...", "####....", "###.....", "##......", "#.......", "........", "........", "........"}},
    {0x11, {"........", "........", "......#.", ".....##.", "....###.", "...####.", "..#####.", "#######.",
            "..#####.", "...####.", "....###.", ".....##.", "......#.", "........", "........", "........"}},
};
// Codes whose 14-row glyph comes from the 16-row table: the fonts lack them or show another
// character there (a raised dot for 0xFA, a ligature for 0xAC, a copyright sign for 0xFC).
constexpr int from16[] = {0x00, 0x10, 0x11, 0x9E, 0xA9, 0xAC, 0xEC, 0xEF, 0xF0, 0xFA, 0xFC};

template <std::size_t N>
Glyph drawn(const char* const (&rows)[N]) {
  Glyph g(N, 0);
  for (std::size_t r = 0; r < N; ++r)
    for (int c = 0; c < 8; ++c)
      if (rows[r][c] == '#') g[r] = std::uint8_t(g[r] | (0x80 >> c));
  return g;
}

struct ConsoleFont {
  std::size_t height = 0;
  std::vector<Glyph> glyphs;
  std::map<char32_t, std::size_t> index;  // character -> glyph, the first mapping wins
};

std::optional<std::vector<unsigned char>> read_gz(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  std::vector<unsigned char> data;
  unsigned char buf[65536];
  int n = 0;
  while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  int status = Z_OK;
  gzerror(f, &status);  // a stream cut short reads to its end and then reports an error
  const bool ok = n == 0 && status == Z_OK;
  gzclose(f);
  if (!ok) return std::nullopt;
  return data;
}

std::uint32_t le32(const std::vector<unsigned char>& d, std::size_t at) {
  return std::uint32_t(d[at]) | std::uint32_t(d[at + 1]) << 8 | std::uint32_t(d[at + 2]) << 16 |
         std::uint32_t(d[at + 3]) << 24;
}

// Decodes one UTF-8 sequence at `at`; advances it. Returns 0 on a malformed sequence.
char32_t utf8(const std::vector<unsigned char>& d, std::size_t& at) {
  const unsigned char b = d[at++];
  int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0;
  char32_t c = extra == 0 ? b : b & (0x3F >> extra);
  for (; extra > 0; --extra) {
    if (at >= d.size() || (d[at] & 0xC0) != 0x80) return 0;
    c = (c << 6) | (d[at++] & 0x3F);
  }
  return c;
}

// PSF version 1 or 2, 8 pixels wide and 8, 14 or 16 high, with a Unicode table.
std::optional<ConsoleFont> read_psf(const std::string& path, std::string* why) {
  const auto data = read_gz(path);
  if (!data) { *why = "cannot read"; return std::nullopt; }
  const auto& d = *data;
  ConsoleFont font;
  std::size_t count = 0, height = 0, start = 0, table = 0;
  bool psf2 = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    if (!(d[2] & 2)) { *why = "no Unicode table"; return std::nullopt; }
    count = (d[2] & 1) ? 512 : 256;
    height = d[3];
    start = 4;
  } else if (d.size() >= 32 && le32(d, 0) == 0x864AB572u) {
    psf2 = true;
    if (!(le32(d, 12) & 1)) { *why = "no Unicode table"; return std::nullopt; }
    start = le32(d, 8);
    count = le32(d, 16);
    height = le32(d, 24);
    if (le32(d, 28) != 8) { *why = "not 8 pixels wide"; return std::nullopt; }
  } else {
    *why = "not a PSF font";
    return std::nullopt;
  }
  if (std::find(std::begin(heights), std::end(heights), int(height)) == std::end(heights)) {
    *why = "not 8, 14 or 16 pixels high";
    return std::nullopt;
  }
  if (psf2 && le32(d, 20) != height) { *why = "glyph size does not match its rows"; return std::nullopt; }
  font.height = height;
  table = start + count * height;
  if (table > d.size()) { *why = "truncated"; return std::nullopt; }
  for (std::size_t g = 0; g < count; ++g) {
    const auto at = d.begin() + std::ptrdiff_t(start + g * height);
    font.glyphs.emplace_back(at, at + std::ptrdiff_t(height));
  }
  // Each glyph's entry: its characters, then sequences (after a separator), then the end mark.
  std::size_t at = table, g = 0;
  bool in_sequence = false;
  while (g < count && at < d.size()) {
    char32_t c = 0;
    if (psf2) {
      if (d[at] == 0xFF) { ++g; ++at; in_sequence = false; continue; }
      if (d[at] == 0xFE) { ++at; in_sequence = true; continue; }
      c = utf8(d, at);
    } else {
      if (at + 1 >= d.size()) break;
      c = char32_t(d[at] | d[at + 1] << 8);
      at += 2;
      if (c == 0xFFFF) { ++g; in_sequence = false; continue; }
      if (c == 0xFFFE) { in_sequence = true; continue; }
    }
    if (!in_sequence && c != 0) font.index.emplace(c, g);
  }
  return font;
}

// --- Hershey fonts -------------------------------------------------------------------------

struct Stroked {
  int number;
  const char* file;
  const char* name;
};
// Font numbers of the graphics library, each with the Hershey font most like it.
constexpr Stroked stroked[] = {
    {1, "rowmant", "triplex"},        {2, "futural", "small"},
    {3, "futuram", "sans-serif"},     {4, "gothiceng", "gothic"},
    {5, "scripts", "script"},         {6, "rowmans", "simplex"},
    {7, "scriptc", "triplex script"}, {8, "timesr", "complex"},
    {9, "timesi", "european"},        {10, "timesrb", "bold"},
};

struct HGlyph {
  int left = 0, right = 0;
  std::vector<std::pair<int, int>> points;  // x = pen_up marks a lift of the pen
};
constexpr int pen_up = -128;

// A .jhf file: per glyph a 5-column number, a 3-column count of coordinate pairs (the first
// pair is the left and right bound), then the pairs as letters offset from 'R'; " R" lifts the
// pen. Long glyphs continue on the following lines.
std::optional<std::vector<HGlyph>> read_jhf(const std::string& path, std::string* why) {
  std::ifstream in(path);
  if (!in) { *why = "cannot read"; return std::nullopt; }
  std::vector<HGlyph> glyphs;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    if (line.size() < 10) { *why = "short line"; return std::nullopt; }
    int pairs = 0;
    try {
      pairs = std::stoi(line.substr(5, 3));
    } catch (...) {
      *why = "bad count";
      return std::nullopt;
    }
    std::string body = line.substr(8);
    std::string more;
    while (body.size() < std::size_t(2 * pairs) && std::getline(in, more)) {
      if (!more.empty() && more.back() == '\r') more.pop_back();
      body += more;
    }
    if (pairs < 1 || body.size() < std::size_t(2 * pairs)) {
      *why = "truncated glyph";
      return std::nullopt;
    }
    HGlyph g;
    g.left = body[0] - 'R';
    g.right = body[1] - 'R';
    for (int i = 1; i < pairs; ++i) {
      const char a = body[std::size_t(2 * i)], b = body[std::size_t(2 * i + 1)];
      if (a == ' ' && b == 'R') g.points.emplace_back(pen_up, 0);
      else g.points.emplace_back(a - 'R', b - 'R');
    }
    glyphs.push_back(std::move(g));
  }
  if (glyphs.size() < 96) { *why = "fewer than 96 glyphs"; return std::nullopt; }
  glyphs.resize(96);  // codes 32 to 127
  return glyphs;
}

// Vertical extent of the drawn points of one glyph.
std::pair<int, int> extent(const HGlyph& g) {
  int lo = 127, hi = -127;
  for (auto [x, y] : g.points) {
    if (x == pen_up) continue;
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  return {lo, hi};
}

void write_stroked(std::ostream& out, int n, const std::vector<HGlyph>& glyphs) {
  out << "const std::int8_t points_" << n << "[] = {";
  std::size_t count = 0;
  for (const auto& g : glyphs)
    for (auto [x, y] : g.points)
      out << (count++ % 12 == 0 ? "\n    " : " ") << x << ", " << y << ",";
  out << "\n    0, 0};\n";
  out << "const StrokeGlyph glyphs_" << n << "[96] = {";
  std::size_t first = 0;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const auto& g = glyphs[i];
    out << (i % 4 == 0 ? "\n    " : " ") << "{" << g.left << ", " << g.right << ", " << first
        << ", " << g.points.size() << "},";
    first += g.points.size();
  }
  out << "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: fontgen OUT.cpp HERSHEY_DIR CONSOLE_FONT...\n", stderr);
    return 2;
  }
  const std::string out_path = argv[1], hershey_dir = argv[2];
  std::vector<ConsoleFont> consoles;
  for (int i = 3; i < argc; ++i) {
    std::string why;
    auto f = read_psf(argv[i], &why);
    if (!f) { std::fprintf(stderr, "fontgen: %s: %s\n", argv[i], why.c_str()); return 1; }
    consoles.push_back(std::move(*f));
  }

  std::map<std::size_t, std::array<Glyph, 256>> tables;
  for (const int height : {8, 16, 14}) {  // 14 after 16, which it borrows from
    const auto h = std::size_t(height);
    std::array<Glyph, 256>& table = tables[h];
    if (height == 8)
      for (const Drawing& d : drawings) table[std::size_t(d.code)] = drawn(d.rows);
    if (height == 16)
      for (const Drawing16& d : drawings16) table[std::size_t(d.code)] = drawn(d.rows);
    bool any = false;
    for (std::size_t code = 0; code < 256; ++code) {
      if (height == 14 && std::find(std::begin(from16), std::end(from16), int(code)) != std::end(from16))
        continue;  // filled below, from the 16-row table
      for (const auto& f : consoles) {
        if (f.height != h) continue;
        any = true;
        if (!table[code].empty()) break;
        if (auto it = f.index.find(cp437[code]); it != f.index.end()) table[code] = f.glyphs[it->second];
      }
    }
    if (!any) {
      std::fprintf(stderr, "fontgen: no console font %d pixels high\n", height);
      return 1;
    }
    for (int code : from16) {
      if (height != 14) break;
      const Glyph& tall = tables[16][std::size_t(code)];
      if (tall.size() != 16 || tall.front() != 0 || tall.back() != 0) {
        std::fprintf(stderr, "fontgen: code %d has no 16-row glyph with blank top and bottom rows\n", code);
        return 1;
      }
      table[std::size_t(code)].assign(tall.begin() + 1, tall.end() - 1);
    }
    for (std::size_t code = 0; code < 256; ++code) {
      if (table[code].empty()) {
        std::fprintf(stderr, "fontgen: no glyph for code %zu (U+%04X) %d pixels high\n", code,
                     unsigned(cp437[code]), height);
        return 1;
      }
    }
  }

  std::ostringstream out;
  out << "// Generated by tools/fontgen from Debian's console-setup fonts and Hershey fonts.\n"
         "#include \"surface/model/font_data.h\"\n\nnamespace wirekit::surface::font_data {\n";
  for (const int height : heights) {
    out << "\nconst std::uint8_t " << (height == 8 ? std::string("bitmap") : "bitmap" + std::to_string(height))
        << "[256][" << height << "] = {";
    const auto& table = tables[std::size_t(height)];
    for (std::size_t code = 0; code < 256; ++code) {
      out << (code % (height == 8 ? 4 : 2) == 0 ? "\n    " : " ") << "{";
      for (std::size_t r = 0; r < table[code].size(); ++r) out << (r ? ", " : "") << int(table[code][r]);
      out << "},";
    }
    out << "\n};\n";
  }
  out << "\nnamespace {\n";

  std::ostringstream table;
  for (const Stroked& s : stroked) {
    std::string why;
    const std::string path = hershey_dir + "/" + s.file + ".jhf";
    const auto glyphs = read_jhf(path, &why);
    if (!glyphs) { std::fprintf(stderr, "fontgen: %s: %s\n", path.c_str(), why.c_str()); return 1; }
    // Capitals stand on the baseline and reach the cap line: both taken from 'H'.
    const auto [cap, base] = extent((*glyphs)['H' - 32]);
    write_stroked(out, s.number, *glyphs);
    table << "    {\"" << s.name << "\", \"" << s.file << ".jhf\", " << cap << ", " << base
          << ", glyphs_" << s.number << ", points_" << s.number << "},\n";
  }
  out << "\n}  // namespace\n\nconst StrokeFont stroked[10] = {\n" << table.str() << "};\n\n"
      << "}  // namespace wirekit::surface::font_data\n";

  std::ofstream file(out_path);
  file << out.str();
  if (!file) { std::fprintf(stderr, "fontgen: cannot write %s\n", out_path.c_str()); return 1; }
  return 0;
}
