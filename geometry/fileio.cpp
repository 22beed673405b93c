// The scene and graph readers, on a small scanner that follows the "%i" and "%e" conversions:
// white space skipped, the longest prefix of a number taken, one character of look-ahead
// given back, and the C locale whatever the program has set.
#include "geometry/fileio.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <optional>
#include <string>

namespace wirekit {
namespace {

bool is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_hex(int c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool is_octal(int c) { return c >= '0' && c <= '7'; }
int lower(int c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Characters of one number, taken from the stream while they can still begin a number; the
// first one that cannot is given back. The stream is read without locking per character.
class Scanner {
 public:
  explicit Scanner(std::FILE* f) : f_(f) {}
  void skip_space() {
    int c;
    do c = getc_unlocked(f_); while (c != EOF && is_space(c));
    if (c != EOF) std::ungetc(c, f_);
  }
  int peek() {
    const int c = getc_unlocked(f_);
    if (c != EOF) std::ungetc(c, f_);
    return c;
  }
  // Takes the next character if `accept` says it belongs to the number.
  template <class Accept>
  bool take_if(Accept accept) {
    const int c = getc_unlocked(f_);
    if (c == EOF) return false;
    if (!accept(c)) {
      std::ungetc(c, f_);
      return false;
    }
    text += static_cast<char>(c);
    return true;
  }
  bool take_char(char a, char b) { return take_if([a, b](int c) { return c == a || c == b; }); }
  std::string text;

 private:
  std::FILE* f_;
};

// "%i" into a 16-bit integer: sign, then 0x hex, 0 octal or decimal digits. Values outside
// the 16-bit range are failed reads.
std::optional<std::int16_t> read_int(std::FILE* f) {
  Scanner s(f);
  s.skip_space();
  s.take_char('+', '-');
  const bool negative = !s.text.empty() && s.text[0] == '-';
  const std::size_t digits_at = s.text.size();
  int base = 10;
  if (s.take_char('0', '0')) {
    base = 8;
    if (s.take_char('x', 'X')) base = 16;
  }
  auto digit_ok = [base](int c) { return base == 16 ? is_hex(c) : base == 8 ? is_octal(c) : is_digit(c); };
  while (s.take_if(digit_ok)) {
  }
  std::string_view digits(s.text);
  digits.remove_prefix(digits_at);
  if (base == 16) digits.remove_prefix(2);
  else if (base == 8) digits.remove_prefix(1);
  if (digits.empty() && base != 8) return std::nullopt;  // no digit, or a bare "0x"
  long long value = 0;
  for (char c : digits) {
    const int d = is_digit(c) ? c - '0' : lower(c) - 'a' + 10;
    value = value * base + d;
    if (value > 32768) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < -32768 || value > 32767) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

locale_t c_locale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// The letters of "infinity" or "nan" taken one by one, for as long as they match.
void take_word(Scanner& s, const char* word) {
  for (const char* w = word; *w != '\0'; ++w) {
    const char want = *w;
    if (!s.take_if([want](int c) { return lower(c) == want; })) return;
  }
}

// "%e" into a float: decimal or hexadecimal, with exponent; inf, infinity, nan, nan(chars).
std::optional<float> read_float(std::FILE* f) {
  Scanner s(f);
  s.skip_space();
  s.take_char('+', '-');
  const int first = lower(s.peek());
  if (first == 'i') {
    take_word(s, "infinity");
  } else if (first == 'n') {
    take_word(s, "nan");
    if (s.text.size() >= 3 && s.take_char('(', '(')) {
      while (s.take_if([](int c) { return is_digit(c) || (lower(c) >= 'a' && lower(c) <= 'z') || c == '_'; })) {
      }
      s.take_char(')', ')');
    }
  } else {
    bool hex = false;
    if (s.take_char('0', '0') && s.take_char('x', 'X')) hex = true;
    auto digit_ok = [hex](int c) { return hex ? is_hex(c) : is_digit(c); };
    while (s.take_if(digit_ok)) {
    }
    if (s.take_char('.', '.')) {
      while (s.take_if(digit_ok)) {
      }
    }
    if (hex ? s.take_char('p', 'P') : s.take_char('e', 'E')) {
      s.take_char('+', '-');
      while (s.take_if(is_digit)) {
      }
    }
  }
  if (s.text.empty()) return std::nullopt;
  // The prefix taken must be a whole number by itself, as the conversion requires.
  char* end = nullptr;
  const float value = c_locale() != static_cast<locale_t>(nullptr)
                          ? strtof_l(s.text.c_str(), &end, c_locale())
                          : std::strtof(s.text.c_str(), &end);
  if (end != s.text.c_str() + s.text.size()) return std::nullopt;
  return value;
}

// Fixed notation with two decimals, right-aligned in six characters, as "%6.2f" in the C
// locale.
std::string fixed2(float v) {
  char buf[64];
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 140000
  // This libc++ (Emscripten's) has no floating-point to_chars; its C library has only the C
  // locale, so "%.2f" writes the same text.
  const int n = std::snprintf(buf, sizeof buf, "%.2f", double{v});
  std::string text(buf, static_cast<std::size_t>(n < 0 ? 0 : n));  // a float needs < 64
#else
  const auto r = std::to_chars(buf, buf + sizeof buf, double{v}, std::chars_format::fixed, 2);
  std::string text(buf, r.ptr);
#endif
  if (text.size() < 6) text.insert(0, 6 - text.size(), ' ');
  return text;
}

// A float offset printed as a whole number, truncated; out of range or not finite as 0.
long long whole(float v) {
  if (!std::isfinite(v) || std::fabs(v) > 9.0e18f) return 0;
  return static_cast<long long>(v);
}

bool read_coordinate(std::FILE* f, float& out) {
  const auto v = read_float(f);
  if (!v) {
    std::printf("Error reading an float from file.\n");
    return false;
  }
  out = *v;
  return true;
}

// An integer, or its error message when it cannot be read.
std::optional<std::int16_t> require_int(std::FILE* f, const char* error) {
  const auto v = read_int(f);
  if (!v) std::printf("%s", error);
  return v;
}

// An integer that reading goes on without: reported as read, or its message and 0.
std::int16_t read_int_or_report(std::FILE* f, const char* ok_format, const char* error) {
  const auto v = require_int(f, error);
  if (v) std::printf(ok_format, *v);
  return v.value_or(0);
}

bool read_poly_block(std::FILE* filehandle, polygon* curpoly) {
  const std::int16_t curpoints = read_int_or_report(
      filehandle, "%i points in polygon \n", " error reading number of points (int) from file.");
  for (int i = 0; i < curpoints; ++i) {
    point p;
    for (std::int16_t k = 0; k < 4; ++k) {
      if (!read_coordinate(filehandle, p[k])) return false;
    }
    curpoly->Insert(p);
  }
  const std::int16_t PolyTx = read_int_or_report(
      filehandle, " x screen offset : %i \n", " error reading x-screen offset (int) from file.");
  curpoly->Tx = static_cast<float>(PolyTx);
  const std::int16_t PolyTy = read_int_or_report(
      filehandle, " y screen offset : %i \n", " error reading y-screen offset (int) from file.");
  curpoly->Ty = static_cast<float>(PolyTy);
  return true;
}

}  // namespace

std::FILE* OpenDataFile(const char* filename, const char* mode) {
  std::FILE* f = std::fopen(filename, mode);
  if (f == nullptr) std::printf("error opening %s, try again \n:", filename);
  return f;
}

std::int16_t ReadNumPolygons(std::FILE* filehandle) {
  return read_int_or_report(filehandle, "%i polygons in scene \n",
                            " error reading number of polygons (int) from file.");
}

void ReadPolyFileData(std::FILE* filehandle, polygon* curpoly) {
  if (!read_poly_block(filehandle, curpoly)) std::exit(1);
}

void ReadPolygonList(std::FILE* fileHandle, polygon** PolyList, std::int16_t& numPoly) {
  if (!fileio_detail::read_polygon_list(fileHandle, PolyList, numPoly)) std::exit(1);
}

void DisplayPolyData(const polygon* poly) {
  int number = 1;
  for (const point* v = poly->Head(); v != nullptr; v = v->Next(), ++number) {
    std::printf("\n point number %i \n", number);
    for (float c : {v->x(), v->y(), v->z(), v->W()}) std::printf("%s  ", fixed2(c).c_str());
  }
  std::printf("\n x offset : %lld", whole(poly->Tx));
  std::printf("\n y offset : %lld", whole(poly->Ty));
}

void ReadGraphFileData3dv(std::FILE* filehandle, graph* curgraph, std::int16_t curpoints) {
  if (!fileio_detail::read_graph(filehandle, curgraph, curpoints)) std::exit(1);
}

namespace fileio_detail {

bool read_polygon_list(std::FILE* f, polygon** PolyList, std::int16_t numPoly) {
  for (int i = 0; i < numPoly; ++i) {
    PolyList[i] = new polygon;
    if (!read_poly_block(f, PolyList[i])) {
      for (int k = i + 1; k < numPoly; ++k) PolyList[k] = nullptr;
      return false;
    }
  }
  for (int i = 0; i < numPoly; ++i) DisplayPolyData(PolyList[i]);
  return true;
}

bool read_graph(std::FILE* f, graph* curgraph, std::int16_t curpoints) {
  for (std::int16_t j = 0; j < curpoints; ++j) {
    float x = 0, y = 0, z = 0;
    if (!read_coordinate(f, x) || !read_coordinate(f, y) || !read_coordinate(f, z)) return false;
    curgraph->Insert_pt(new vector(x, y, z, 1.0f), j);
  }
  const auto cur_edges = require_int(f, "Error reading an int from file.\n");
  if (!cur_edges) return false;
  // A count the graph already has room for needs no growth.
  if (*cur_edges > curgraph->Max_edges()) curgraph->enlarge_edge_array_to(*cur_edges);
  int previous = 0;  // vertex number of the previous entry; none before the first
  std::int16_t next_edge = 0;
  for (int k = 0; k < *cur_edges; ++k) {
    const auto vertex = require_int(f, "Error reading an integer from file.\n");
    if (!vertex) return false;
    const auto colour = require_int(f, "Error reading an integer from file.\n");
    if (!colour) return false;
    if (*vertex < 1 || *vertex > curpoints) {
      std::printf("Error reading a vertex number outside 1 to %i from file.\n", curpoints);
      return false;
    }
    if (*colour != 0) {
      if (previous == 0) {
        std::printf("Error reading a first drawing entry that is not a move from file.\n");
        return false;
      }
      curgraph->Insert_edge(new edge{static_cast<std::int16_t>(previous - 1),
                                     static_cast<std::int16_t>(*vertex - 1), *colour},
                            next_edge++);
    }
    previous = *vertex;
  }
  curgraph->colored = 1;
  curgraph->initialized = 1;
  curgraph->Tx = 320;
  curgraph->Ty = 200;
  return true;
}

}  // namespace fileio_detail
}  // namespace wirekit
