// The scene and graph readers, on a small scanner that follows the "%i" and "%e" conversions:
// white space skipped, the longest prefix of a number taken, one character of look-ahead
// given back, and the C locale whatever the program has set. A number of any length is read
// in bounded memory: only the digits that can still change the result are kept.
#include "geometry/fileio.h"

#include <clocale>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <optional>
#include <string>

#include "runtime/shown.h"

namespace wirekit {
namespace {

fileio_detail::MessageSink message_sink = nullptr;
void* message_context = nullptr;

// Every message of the readers, to standard output or to the sink a program has set, with the
// stream position the message is about (-1 for none).
[[gnu::format(printf, 2, 3)]] void say(long position, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  if (message_sink == nullptr) {
    std::vprintf(format, args);
  } else {
    std::va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    message_sink(message_context, text.c_str(), position);
  }
  va_end(args);
}

// The exact small-number path needs float arithmetic done in float.
static_assert(FLT_EVAL_METHOD == 0);

bool is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_hex(int c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool is_octal(int c) { return c >= '0' && c <= '7'; }
int lower(int c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
int digit_value(int c) { return is_digit(c) ? c - '0' : lower(c) - 'a' + 10; }

// The C locale for the life of the object, on this thread only: the conversions and the
// listing's "%6.2f" then use '.' whatever the program has set.
class CLocale {
 public:
  CLocale() : saved_(c_locale() != nullptr ? uselocale(c_locale()) : nullptr) {}
  ~CLocale() {
    if (saved_ != nullptr) uselocale(saved_);
  }
  CLocale(const CLocale&) = delete;
  CLocale& operator=(const CLocale&) = delete;

 private:
  static locale_t c_locale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
  }
  locale_t saved_;
};

// The caller's stream with one character of look-ahead held here rather than pushed back, and
// given back to the stream once reading is done; read without locking per character.
class Input {
 public:
  explicit Input(std::FILE* f) : f_(f) {}
  ~Input() {
    if (held_ != EOF) std::ungetc(held_, f_);
  }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  int get() {
    const int c = held_;
    if (c == EOF) return getc_unlocked(f_);
    held_ = EOF;
    return c;
  }
  void unget(int c) { held_ = c; }
  void skip_space() {
    int c;
    do c = get(); while (is_space(c));
    unget(c);
  }
  int peek() {
    const int c = get();
    unget(c);
    return c;
  }
  // Takes the next character if `accept` says it belongs to the number.
  template <class Accept>
  bool take_if(Accept accept) {
    const int c = get();
    if (c != EOF && accept(c)) {
      last_ = c;
      return true;
    }
    unget(c);
    return false;
  }
  bool take_char(char a, char b) { return take_if([a, b](int c) { return c == a || c == b; }); }
  int last() const { return last_; }  // the character taken last
  // Where the reader stands in the stream: past what it took, before what it looked at; -1 when
  // the stream cannot tell.
  long position() const {
    const long p = std::ftell(f_);
    return p < 0 ? -1 : p - (held_ != EOF ? 1 : 0);
  }

 private:
  std::FILE* f_;
  int held_ = EOF;
  int last_ = EOF;
};

// "%i" into a 16-bit integer: sign, then 0x hex, 0 octal or decimal digits. Values outside
// the 16-bit range are failed reads; the digits are summed as they come, and once the sum is
// past the range only that is remembered.
std::optional<std::int16_t> read_int(Input& in) {
  in.skip_space();
  const bool negative = in.take_char('+', '-') && in.last() == '-';
  int base = 10;
  if (in.take_char('0', '0')) {
    base = 8;
    if (in.take_char('x', 'X')) base = 16;
  }
  auto digit_ok = [base](int c) { return base == 16 ? is_hex(c) : base == 8 ? is_octal(c) : is_digit(c); };
  bool any_digit = false;
  long value = 0;
  while (in.take_if(digit_ok)) {
    any_digit = true;
    if (value <= 32768) value = value * base + digit_value(in.last());
  }
  if (!any_digit && base != 8) return std::nullopt;  // no digit, or a bare "0x"
  if (negative) value = -value;
  if (value < -32768 || value > 32767) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

// Decimal exponents and digit positions saturate far beyond any float, so that no count of
// digits can overflow them.
constexpr long long exponent_limit = 1'000'000'000'000LL;
long long saturate(long long v) { return v > exponent_limit ? exponent_limit : v < -exponent_limit ? -exponent_limit : v; }

// The significant digits of a mantissa, in bounded room. A float's rounding boundaries have
// at most 112 significant decimal digits (28 hexadecimal), so the first `kept` digits decide
// the result, together with whether any digit dropped after them is not zero: that is kept as
// one final nonzero digit, which lands strictly between the same two boundaries.
class Mantissa {
 public:
  static constexpr int kept = 160;
  explicit Mantissa(int digit_weight) : weight_(digit_weight) {}

  void integer_digit(int c) {
    seen_ = true;
    if (count_ == 0 && c == '0') return;  // a leading zero
    if (count_ < kept) keep(c);
    else drop(c, weight_);
  }
  void fraction_digit(int c) {
    seen_ = true;
    if (count_ == 0 && c == '0') {
      scale_ = saturate(scale_ - weight_);
    } else if (count_ < kept) {
      keep(c);
      scale_ = saturate(scale_ - weight_);
    } else {
      drop(c, 0);
    }
  }
  bool seen() const { return seen_; }
  // The digits as a whole number when there are few enough to be exact in a float.
  std::optional<std::uint32_t> small() const {
    if (sticky_ || count_ > small_digits) return std::nullopt;
    return small_;
  }
  // Writes the digits (at least "0") and returns the power of the base, in units of a digit's
  // weight in the exponent, by which they are scaled.
  char* write(char* out) const {
    if (count_ == 0) *out++ = '0';
    std::memcpy(out, digits_, static_cast<std::size_t>(count_));
    out += count_;
    if (sticky_) *out++ = '1';
    return out;
  }
  long long scale() const { return sticky_ ? saturate(scale_ - weight_) : scale_; }

 private:
  static constexpr int small_digits = 7;  // below 2^24
  void keep(int c) {
    digits_[count_++] = static_cast<char>(c);
    if (count_ <= small_digits) small_ = small_ * 10 + static_cast<std::uint32_t>(c - '0');
  }
  void drop(int c, int shift) {
    if (c != '0') sticky_ = true;
    scale_ = saturate(scale_ + shift);
  }
  int weight_;  // exponent step of one digit: 1 for decimal (of 10), 4 for hexadecimal (of 2)
  char digits_[kept];
  int count_ = 0;
  std::uint32_t small_ = 0;  // the first digits, decimal only
  long long scale_ = 0;
  bool seen_ = false;
  bool sticky_ = false;
};

// An exponent's digits summed with saturation.
long long read_exponent_digits(Input& in, bool& any) {
  const bool negative = in.take_char('+', '-') && in.last() == '-';
  long long e = 0;
  any = false;
  while (in.take_if(is_digit)) {
    any = true;
    e = saturate(e * 10 + (in.last() - '0'));
  }
  return negative ? -e : e;
}

// The decimal digits of `v`, most significant first.
char* write_decimal(char* out, unsigned long long v) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) *out++ = digits[--n];
  return out;
}

// The characters inside "nan(...)": kept as the number they spell when they spell one (as a
// whole, in base 0: 0x hex, 0 octal or decimal; the value held at its largest once it is past
// 64 bits, as strtoull does), else as a sequence that spells none.
class NanPayload {
 public:
  void add(int c) {
    ++length_;
    if (length_ == 1) {
      base_ = c == '0' ? 8 : 10;
    } else if (length_ == 2 && base_ == 8 && lower(c) == 'x') {
      base_ = 16;
      any_digit_ = false;  // the 0 of "0x" is no digit of a hexadecimal number
      return;
    }
    const bool ok = base_ == 16 ? is_hex(c) : base_ == 8 ? is_octal(c) : is_digit(c);
    if (!ok) {
      number_ = false;
      return;
    }
    any_digit_ = true;
    const auto d = static_cast<unsigned long long>(digit_value(c));
    const auto b = static_cast<unsigned long long>(base_);
    if (value_ > (~0ULL - d) / b) value_ = ~0ULL;
    else value_ = value_ * b + d;
  }
  char* write(char* out) const {
    if (length_ == 0) return out;
    if (!number_ || !any_digit_) {
      *out++ = '_';
      return out;
    }
    return write_decimal(out, value_);
  }

 private:
  long long length_ = 0;
  int base_ = 10;
  bool number_ = true;
  bool any_digit_ = false;
  unsigned long long value_ = 0;
};

// Room for a normalized number: sign, "0x", the kept digits, one sticky digit, and an exponent.
constexpr std::size_t text_room = Mantissa::kept + 64;

char* write_exponent(char* out, char letter, long long e) {
  *out++ = letter;
  if (e < 0) *out++ = '-';
  unsigned long long v = e < 0 ? 0ULL - static_cast<unsigned long long>(e) : static_cast<unsigned long long>(e);
  return write_decimal(out, v);
}

// The letters of `word` taken one by one, for as long as they match; how many matched.
std::size_t take_word(Input& in, const char* word) {
  std::size_t n = 0;
  for (const char* w = word; *w != '\0'; ++w, ++n) {
    const char want = *w;
    if (!in.take_if([want](int c) { return lower(c) == want; })) break;
  }
  return n;
}

// The C library's conversion of a normalized number, which must take all of it.
std::optional<float> convert(char* text, char* end) {
  *end = '\0';
  char* stop = nullptr;
  const float value = std::strtof(text, &stop);
  if (stop != end) return std::nullopt;
  return value;
}

// "inf", "infinity", "nan" or "nan(chars)" after the sign; nothing when what was taken is not
// a whole one of them.
std::optional<float> read_word(Input& in, char* text, char* out) {
  if (lower(in.peek()) == 'i') {
    const std::size_t n = take_word(in, "infinity");
    if (n != 3 && n != 8) return std::nullopt;
    std::memcpy(out, "inf", 3);
    return convert(text, out + 3);
  }
  if (take_word(in, "nan") != 3) return std::nullopt;
  std::memcpy(out, "nan", 3);
  out += 3;
  if (!in.take_char('(', '(')) return convert(text, out);
  NanPayload payload;
  while (in.take_if([](int c) { return is_digit(c) || (lower(c) >= 'a' && lower(c) <= 'z') || c == '_'; }))
    payload.add(in.last());
  if (!in.take_char(')', ')')) return std::nullopt;
  *out++ = '(';
  out = payload.write(out);
  *out++ = ')';
  return convert(text, out);
}

// Powers of ten that a float holds exactly.
constexpr float exact_powers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// A decimal number of at most seven digits scaled by at most 10^10: both factors are exact
// floats, so one multiplication or division rounds as the conversion of the text does.
std::optional<float> exact_small(const Mantissa& m, long long e10, bool negative) {
  const auto d = m.small();
  if (!d || e10 < -10 || e10 > 10) return std::nullopt;
  const float digits = static_cast<float>(*d);
  const float power = exact_powers[e10 < 0 ? -e10 : e10];
  const float v = e10 < 0 ? digits / power : digits * power;
  return negative ? -v : v;
}

// Digits, point and exponent of a decimal or hexadecimal number after the sign, converted from
// only the digits that matter; nothing when what was taken is not a whole number.
std::optional<float> read_digits(Input& in, char* text, char* out) {
  bool hex = false;
  bool leading_zero = false;
  if (in.take_char('0', '0')) {
    leading_zero = true;
    hex = in.take_char('x', 'X');
  }
  auto digit_ok = [hex](int c) { return hex ? is_hex(c) : is_digit(c); };
  Mantissa m(hex ? 4 : 1);
  if (leading_zero && !hex) m.integer_digit('0');
  while (in.take_if(digit_ok)) m.integer_digit(in.last());
  if (in.take_char('.', '.')) {
    while (in.take_if(digit_ok)) m.fraction_digit(in.last());
  }
  long long e = 0;
  if (hex ? in.take_char('p', 'P') : in.take_char('e', 'E')) {
    bool any = false;
    e = read_exponent_digits(in, any);
    if (!any) return std::nullopt;
  }
  if (!m.seen()) return std::nullopt;
  const long long scale = saturate(e + m.scale());
  if (!hex) {
    if (auto v = exact_small(m, scale, out != text)) return v;
  }
  if (hex) {
    std::memcpy(out, "0x", 2);
    out += 2;
  }
  out = m.write(out);
  return convert(text, write_exponent(out, hex ? 'p' : 'e', scale));
}

// "%e" into a float: decimal or hexadecimal, with exponent; inf, infinity, nan, nan(chars).
std::optional<float> read_float(Input& in) {
  in.skip_space();
  char text[text_room];
  char* out = text;
  if (in.take_char('+', '-') && in.last() == '-') *out++ = '-';
  const int first = lower(in.peek());
  return (first == 'i' || first == 'n') ? read_word(in, text, out) : read_digits(in, text, out);
}

// A float offset printed as a whole number, truncated; out of range or not finite as 0.
long long whole(float v) {
  if (!std::isfinite(v) || std::fabs(v) > 9.0e18f) return 0;
  return static_cast<long long>(v);
}

bool read_coordinate(Input& in, float& out) {
  const auto v = read_float(in);
  if (!v) {
    say(in.position(), "Error reading an float from file.\n");
    return false;
  }
  out = *v;
  return true;
}

// An integer, or its error message when it cannot be read.
std::optional<std::int16_t> require_int(Input& in, const char* error) {
  const auto v = read_int(in);
  if (!v) say(in.position(), "%s", error);
  return v;
}

// An integer that reading goes on without: reported as read (to a sink, with the position just
// past it), or its message and 0.
std::int16_t read_int_or_report(Input& in, const char* ok_format, const char* error) {
  const auto v = require_int(in, error);
  if (v) say(message_sink != nullptr ? in.position() : -1, ok_format, *v);
  return v.value_or(0);
}

bool read_poly_block(Input& in, polygon* curpoly) {
  const std::int16_t curpoints = read_int_or_report(
      in, "%i points in polygon \n", " error reading number of points (int) from file.");
  for (int i = 0; i < curpoints; ++i) {
    point p;
    for (std::int16_t k = 0; k < 4; ++k) {
      if (!read_coordinate(in, p[k])) return false;
    }
    curpoly->Insert(p);
  }
  const std::int16_t PolyTx = read_int_or_report(
      in, " x screen offset : %i \n", " error reading x-screen offset (int) from file.");
  curpoly->Tx = static_cast<float>(PolyTx);
  const std::int16_t PolyTy = read_int_or_report(
      in, " y screen offset : %i \n", " error reading y-screen offset (int) from file.");
  curpoly->Ty = static_cast<float>(PolyTy);
  return true;
}

// The drawing entries after the vertices: a pen path of moves (colour 0) and coloured strokes.
bool read_entries(Input& in, graph* curgraph, std::int16_t curpoints) {
  const auto cur_edges = read_int(in);
  if (!cur_edges || *cur_edges < 0) {
    say(in.position(), "Error reading an int from file.\n");
    return false;
  }
  // A count the graph already has room for needs no growth.
  if (*cur_edges > curgraph->Max_edges()) curgraph->enlarge_edge_array_to(*cur_edges);
  int previous = 0;  // vertex number of the previous entry; none before the first
  std::int16_t next_edge = 0;
  for (int k = 0; k < *cur_edges; ++k) {
    const auto vertex = require_int(in, "Error reading an integer from file.\n");
    if (!vertex) return false;
    const auto colour = require_int(in, "Error reading an integer from file.\n");
    if (!colour) return false;
    if (*vertex < 1 || *vertex > curpoints) {
      say(in.position(), "Error reading a vertex number outside 1 to %i from file.\n", curpoints);
      return false;
    }
    if (*colour != 0) {
      if (previous == 0) {
        say(in.position(), "Error reading a first drawing entry that is not a move from file.\n");
        return false;
      }
      curgraph->Insert_edge(new edge{static_cast<std::int16_t>(previous - 1),
                                     static_cast<std::int16_t>(*vertex - 1), *colour},
                            next_edge++);
    }
    previous = *vertex;
  }
  return true;
}

}  // namespace

std::FILE* OpenDataFile(const char* filename, const char* mode) {
  std::FILE* f = std::fopen(filename, mode);
  // The name as given, escaped and cut short: it comes from outside.
  if (f == nullptr) say(-1, "error opening %s, try again \n:", shown_path(filename).c_str());
  return f;
}

std::int16_t ReadNumPolygons(std::FILE* filehandle) {
  const CLocale c;
  Input in(filehandle);
  return read_int_or_report(in, "%i polygons in scene \n",
                            " error reading number of polygons (int) from file.");
}

void ReadPolyFileData(std::FILE* filehandle, polygon* curpoly) {
  const CLocale c;
  Input in(filehandle);
  if (!read_poly_block(in, curpoly)) std::exit(1);
}

void ReadPolygonList(std::FILE* fileHandle, polygon** PolyList, std::int16_t& numPoly) {
  if (!fileio_detail::read_polygon_list(fileHandle, PolyList, numPoly)) std::exit(1);
}

void DisplayPolyData(const polygon* poly) {
  const CLocale c;
  int number = 1;
  for (const point* v = poly->Head(); v != nullptr; v = v->Next(), ++number) {
    say(-1, "\n point number %i \n", number);
    for (float x : {v->x(), v->y(), v->z(), v->W()}) say(-1, "%6.2f  ", double{x});
  }
  say(-1, "\n x offset : %lld", whole(poly->Tx));
  say(-1, "\n y offset : %lld", whole(poly->Ty));
}

void ReadGraphFileData3dv(std::FILE* filehandle, graph* curgraph, std::int16_t curpoints) {
  if (!fileio_detail::read_graph(filehandle, curgraph, curpoints)) std::exit(1);
}

namespace fileio_detail {

void set_message_sink(MessageSink sink, void* context) {
  message_sink = sink;
  message_context = context;
}

bool read_polygon_list(std::FILE* f, polygon** PolyList, std::int16_t numPoly) {
  {
    const CLocale c;
    Input in(f);
    for (int i = 0; i < numPoly; ++i) {
      PolyList[i] = new polygon;
      if (!read_poly_block(in, PolyList[i])) {
        for (int k = i + 1; k < numPoly; ++k) PolyList[k] = nullptr;
        return false;
      }
    }
  }
  for (int i = 0; i < numPoly; ++i) DisplayPolyData(PolyList[i]);
  return true;
}

bool read_graph(std::FILE* f, graph* curgraph, std::int16_t curpoints) {
  const CLocale c;
  Input in(f);
  for (std::int16_t j = 0; j < curpoints; ++j) {
    float x = 0, y = 0, z = 0;
    if (!read_coordinate(in, x) || !read_coordinate(in, y) || !read_coordinate(in, z)) return false;
    curgraph->Insert_pt(new vector(x, y, z, 1.0f), j);
  }
  if (!read_entries(in, curgraph, curpoints)) return false;
  curgraph->colored = 1;
  curgraph->initialized = 1;
  curgraph->Tx = 320;
  curgraph->Ty = 200;
  return true;
}

}  // namespace fileio_detail
}  // namespace wirekit
