// The readers' messages are caught through their sink, each with the stream position at which
// it came, so that a failed read is reported at its token's line and column in this module's
// own words. Problems the readers recover from count as errors unless --lenient is given, and
// so does anything after the data. A graph file whose layout fits another vertex count than
// --vertices says is reported as such.
#include "viewer/load.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

#include "geometry/fileio.h"
#include "runtime/shown.h"

namespace wkview {
namespace {

using wirekit::graph;
using wirekit::polygon;
using wirekit::shown_safely;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A problem a reader reported, and where its stream stood just after the failed read.
struct Notice {
  std::string text;
  long offset;
};

struct Capture {
  std::string listing;
  std::vector<Notice> problems;
  int polygons = 0;  // the polygon blocks begun
  // The first polygon whose number of points is negative ("polygon N"), where its count ends.
  std::optional<Notice> negative_points;
};

// A polygon's number of points as the scene reader reports it. A negative one reads no vertex,
// so the reader takes the polygon's coordinates for what follows them: kept, to be named as
// the cause of what goes wrong after it.
void note_point_count(Capture& c, const char* message, long position) {
  if (std::strstr(message, " points in polygon") == nullptr) return;
  ++c.polygons;
  if (!c.negative_points && std::atoi(message) < 0)
    c.negative_points = Notice{"polygon " + std::to_string(c.polygons), position};
}

void catch_message(void* context, const char* message, long position) {
  auto* c = static_cast<Capture*>(context);
  c->listing += message;
  if (std::strstr(message, "rror reading") != nullptr) {
    c->problems.push_back({message, position});
  } else {
    note_point_count(*c, message, position);
  }
}

// Sets the readers' sink for the life of one load.
class SinkScope {
 public:
  explicit SinkScope(Capture& c) { wirekit::fileio_detail::set_message_sink(catch_message, &c); }
  ~SinkScope() { wirekit::fileio_detail::set_message_sink(nullptr, nullptr); }
  SinkScope(const SinkScope&) = delete;
  SinkScope& operator=(const SinkScope&) = delete;
};

// What each reader message means, in the words of this program; how many tokens before the
// one the stream stopped in is the culprit.
struct Meaning {
  const char* message;
  const char* says;
  int tokens_back;
};

constexpr Meaning meanings[] = {
    {"Error reading an float", "expected a coordinate (a real number)", 0},
    {"number of polygons", "expected the number of polygons (an integer from 0 to 32767)", 0},
    {"number of points", "expected the number of points of a polygon (an integer)", 0},
    {"x-screen offset", "expected the polygon's x screen offset (an integer)", 0},
    {"y-screen offset", "expected the polygon's y screen offset (an integer)", 0},
    {"Error reading an int from", "expected the number of drawing entries (an integer)", 0},
    {"Error reading an integer from",
     "expected a drawing entry's vertex number or colour (an integer)", 0},
    {"vertex number outside", nullptr, 1},
    {"first drawing entry", "the first drawing entry must be a move (colour 0)", 0},
};

std::string trimmed(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && (is_space(s.back()) || s.back() == '.')) s.remove_suffix(1);
  return std::string(s);
}

std::string meaning_of(const std::string& message, int& tokens_back) {
  for (const Meaning& m : meanings) {
    if (message.find(m.message) == std::string::npos) continue;
    tokens_back = m.tokens_back;
    if (m.says != nullptr) return m.says;
    break;
  }
  std::string text = trimmed(message);  // the reader's own words, without "from file"
  if (const auto at = text.rfind(" from file"); at != std::string::npos) text.erase(at);
  if (text.rfind("Error reading a ", 0) == 0) text.erase(0, 16);
  return text;
}

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// "LINE:COL: " of `at` in `text`, both counted from 1.
std::string line_column(const std::string& text, std::size_t at) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < at && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column) + ": ";
}

// Where the culprit starts: the stream stops at a character it could not take, or just after a
// token it took whole but could not use (a number out of range, "1e"); then `back` tokens
// earlier. text.size() when only white space remains.
std::size_t token_start(const std::string& text, std::size_t at, int back) {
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

// "LINE:COL: what (found 'token')" for a stream position, or without the place when the
// stream cannot tell it.
std::string placed(const std::string& path, long offset, const std::string& what, int back) {
  if (offset < 0) return path + ": " + what;
  const std::string text = file_text(path);
  const std::size_t start = token_start(text, static_cast<std::size_t>(offset), back);
  std::string found = " (found the end of the file)";
  if (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && !is_space(text[end])) ++end;
    found = " (found " + shown_safely(std::string_view(text).substr(start, end - start), 24) + ")";
  }
  return path + ":" + line_column(text, start) + what + found;
}

// Whether anything but white space is left; the stream is read up to it.
bool data_left(std::FILE* f, long& offset) {
  int c;
  do c = std::getc(f); while (c != EOF && is_space(static_cast<char>(c)));
  if (c == EOF) return false;
  std::ungetc(c, f);
  offset = std::ftell(f);
  return true;
}

// Views into `text`, which must outlive them.
std::vector<std::string_view> tokens_of(std::string&& text) = delete;
std::vector<std::string_view> tokens_of(const std::string& text) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_space(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_space(text[i])) ++i;
    if (i > start) tokens.push_back(std::string_view(text).substr(start, i - start));
  }
  return tokens;
}

// A count token as the reader's "%i" takes it (decimal, 0 octal, 0x hex), or -1.
long count_token(std::string_view t) {
  const std::string s(t);
  if (s.empty() || s[0] == '-' || s[0] == '+') return -1;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 0);
  if (errno != 0 || end != s.c_str() + s.size() || v > 32767) return -1;
  return v;
}

// The vertex count that the file's layout fits (vertices, the entry count, then exactly that
// many pairs), if it fits one and that is not `given`.
std::optional<int> other_vertex_count(const std::string& path, int given) {
  const std::string text = file_text(path);  // the tokens are views into it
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

bool finite(const wirekit::vector& v) {
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]) && std::isfinite(v[3]);
}

// The first vertex with a coordinate that is not a finite number, named for the message.
std::optional<std::string> unusable_vertex(const Model& m) {
  for (std::size_t p = 0; p < m.polygons.size(); ++p) {
    int n = 1;
    for (const wirekit::point* v = m.polygons[p]->Head(); v != nullptr; v = v->Next(), ++n) {
      if (!finite(v->coords()))
        return "vertex " + std::to_string(n) + " of polygon " + std::to_string(p + 1);
    }
  }
  if (m.graph) {
    for (std::int16_t i = 0; i < m.graph->Numpts(); ++i) {
      if (!finite((*m.graph)[i])) return "vertex " + std::to_string(i + 1);
    }
  }
  return std::nullopt;
}

// Opens the file for the readers, or says why it cannot be read.
std::FILE* open_file(const std::string& path, Capture& capture, std::string& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error = path + ": cannot be read: it is a directory";
    return nullptr;
  }
  SinkScope sink(capture);
  std::FILE* f = wirekit::OpenDataFile(path.c_str(), "r");
  if (f == nullptr) {
    const int why = errno;
    error = path + ": cannot be opened: " + std::strerror(why);
    capture.listing.clear();  // the reader's own "try again" is not for this program
  }
  return f;
}

bool read_scene(std::FILE* f, Model& m, Capture& capture, std::string& error,
                const std::string& path) {
  SinkScope sink(capture);
  // The count is named from its start: the reader stops inside a token such as "-1.000".
  const long count_at = std::ftell(f);
  std::int16_t count = wirekit::ReadNumPolygons(f);
  if (count < 0) {
    error = placed(path, count_at, "the number of polygons is negative", 0);
    if (path.ends_with(".graph")) error += "; a graph file is read with --graph FILE --vertices N";
    return false;
  }
  std::vector<polygon*> list(static_cast<std::size_t>(count), nullptr);
  const bool ok = wirekit::fileio_detail::read_polygon_list(f, list.data(), count);
  for (polygon* p : list) {
    if (p != nullptr) m.polygons.emplace_back(p);
  }
  return ok;
}

bool read_graph_file(std::FILE* f, Model& m, Capture& capture, int vertices) {
  SinkScope sink(capture);
  const auto n = static_cast<std::int16_t>(vertices);
  m.graph = std::make_unique<graph>(n, std::int16_t{0});
  const bool ok = wirekit::fileio_detail::read_graph(f, m.graph.get(), n);
  m.graph->initialized = 1;  // what was read belongs to the graph, also after a failed read
  return ok;
}

// Whether the file reads whole as a polygon scene, without a problem: for the hint to a graph
// read that failed on one.
bool reads_as_scene(const std::string& path) {
  Capture capture;
  std::string error;
  std::FILE* f = open_file(path, capture, error);
  if (f == nullptr) return false;
  Model model;
  long left_at = -1;
  const bool whole = read_scene(f, model, capture, error, path) && capture.problems.empty() &&
                     !capture.negative_points && !data_left(f, left_at);
  std::fclose(f);
  return whole;
}

std::string problem_text(const std::string& path, const Notice& n) {
  int back = 0;
  const std::string says = meaning_of(n.text, back);
  return placed(path, n.offset, says, back);
}

}  // namespace

int Model::vertices() const {
  if (graph) return graph->Numpts();
  int n = 0;
  for (const auto& p : polygons) n += p->Numpts();
  return n;
}

int Model::edges() const {
  if (graph) return graph->Numedges();
  int n = 0;
  for (const auto& p : polygons) n += p->Numpts() > 1 ? p->Numpts() : 0;
  return n;
}

namespace {

Loaded load_file(const Options& options) {
  Loaded out;
  Capture capture;
  const std::string& path = options.file;
  std::FILE* f = open_file(path, capture, out.error);
  if (f == nullptr) return out;
  Model model;
  model.format = options.format;
  const bool graph_file = options.format == Format::graph;
  const bool read = graph_file ? read_graph_file(f, model, capture, options.vertices)
                               : read_scene(f, model, capture, out.error, path);
  long left_at = -1;
  const bool trailing = read && out.error.empty() && data_left(f, left_at);
  const bool unreadable = std::ferror(f) != 0;
  std::fclose(f);
  out.listing = capture.listing;
  if (!out.error.empty()) return out;
  if (unreadable) {
    out.error = path + ": cannot be read";
    return out;
  }
  if (graph_file && (!read || trailing)) {
    if (const auto n = other_vertex_count(path, options.vertices)) {
      out.error = path + ": holds " + std::to_string(*n) + " vertices, not the " +
                  std::to_string(options.vertices) + " that --vertices gives";
      return out;
    }
  }
  if (capture.negative_points) {  // what went wrong after it comes from it
    out.error = placed(path, capture.negative_points->offset,
                       "the number of points of " + capture.negative_points->text +
                           " is negative",
                       0);
    return out;
  }
  if (!read) {  // the last problem is the one that stopped the reader
    out.error = capture.problems.empty() ? path + ": cannot be read"
                                         : problem_text(path, capture.problems.back());
    return out;
  }
  std::vector<std::string> problems;
  for (const Notice& n : capture.problems) problems.push_back(problem_text(path, n));
  if (trailing)
    problems.push_back(placed(path, left_at, graph_file ? "data after the last drawing entry"
                                                        : "data after the last polygon", 0));
  if (!problems.empty() && !options.lenient) {
    out.error = problems.front() + " (--lenient goes on past it)";
    return out;
  }
  out.warnings = std::move(problems);
  if (const auto bad = unusable_vertex(model)) {
    out.error = path + ": " + *bad + " has a coordinate that is not a finite number";
    return out;
  }
  out.model = std::move(model);
  return out;
}

}  // namespace

Loaded load(const Options& options) {
  Loaded out = load_file(options);
  // Read as a graph, a scene fails on its first decimal point: say what it is.
  if (options.format == Format::graph && !out.error.empty() && reads_as_scene(options.file))
    out.error += "; the file reads as a polygon scene, which is read without --graph";
  return out;
}

}  // namespace wkview
