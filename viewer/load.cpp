// The readers' messages are caught through their sink, each with the stream position at which
// it came, so that a failed read is reported at its token's line and column in this module's
// own words. Problems the readers recover from count as errors unless --lenient is given, and
// so does anything after the data. A graph file whose layout fits another vertex count than
// --vertices says is reported as such, and a scene file read as a graph gets a hint. The file is
// opened and read once (viewer/source.h), and its name is shown escaped and cut short.
#include "viewer/load.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "geometry/fileio.h"
#include "runtime/shown.h"
#include "viewer/source.h"

namespace wkview {
namespace {

using wirekit::graph;
using wirekit::polygon;
using wirekit::shown_safely;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A problem a reader reported: its message, and the mark of where it lies.
struct Notice {
  std::string text;
  std::size_t mark;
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

int tokens_back_of(const std::string& message) {
  int back = 0;
  meaning_of(message, back);
  return back;
}

// "NAME:LINE:COL: what (found 'token')" for a place, or without the place when the stream
// cannot tell it.
std::string placed(const std::string& shown_name, const Place& place, const std::string& what) {
  if (!place.known) return shown_name + ": " + what;
  const std::string found = place.end_of_file ? " (found the end of the file)"
                                              : " (found " + shown_safely(place.token, 24) + ")";
  return shown_name + ":" + std::to_string(place.line) + ":" + std::to_string(place.column) +
         ": " + what + found;
}

// At most this many problems are named; the rest are counted.
constexpr std::size_t named_problems = 10;

struct Capture {
  explicit Capture(Source& s, bool keep) : source(s), keep_listing(keep) {}
  Source& source;
  bool keep_listing;  // --list: what the readers print is kept for it
  std::string listing;
  std::vector<Notice> problems;  // the first named_problems
  long more_problems = 0;        // past those
  std::string last_text;         // the latest problem past those, and where it came
  long last_position = -1;
  int polygons = 0;  // the polygon blocks begun
  // The first polygon whose number of points is negative ("polygon N"), marked at its count.
  std::optional<Notice> negative_points;
};

// A polygon's number of points as the scene reader reports it, with the position just past it.
// A negative one reads no vertex, so the reader takes the polygon's coordinates for what
// follows them: kept, to be named as the cause of what goes wrong after it.
void note_point_count(Capture& c, const char* message, long position) {
  if (std::strstr(message, " points in polygon") == nullptr) return;
  ++c.polygons;
  if (!c.negative_points && std::atoi(message) < 0)
    c.negative_points = Notice{"polygon " + std::to_string(c.polygons), c.source.mark(position, 0)};
}

void catch_message(void* context, const char* message, long position) {
  auto* c = static_cast<Capture*>(context);
  if (c->keep_listing) c->listing += message;
  if (std::strstr(message, "rror reading") == nullptr) {
    note_point_count(*c, message, position);
    return;
  }
  if (c->problems.size() < named_problems) {
    c->problems.push_back({message, c->source.mark(position, tokens_back_of(message))});
  } else {
    ++c->more_problems;
    c->last_text = message;
    c->last_position = position;
  }
}

// The problem that stopped the reader: the last one reported, marked now if it was not named
// (the reader stopped at once, so the stream is still where it was).
std::optional<Notice> stopping_problem(Capture& c) {
  if (c.more_problems > 0)
    return Notice{c.last_text, c.source.mark(c.last_position, tokens_back_of(c.last_text))};
  if (c.problems.empty()) return std::nullopt;
  return c.problems.back();
}

// Sets the readers' sink for the life of one load.
class SinkScope {
 public:
  explicit SinkScope(Capture& c) { wirekit::fileio_detail::set_message_sink(catch_message, &c); }
  ~SinkScope() { wirekit::fileio_detail::set_message_sink(nullptr, nullptr); }
  SinkScope(const SinkScope&) = delete;
  SinkScope& operator=(const SinkScope&) = delete;
};

// Whether anything but white space is left; the stream is read up to it.
bool data_left(std::FILE* f, long& offset) {
  int c;
  do c = std::getc(f); while (c != EOF && is_space(static_cast<char>(c)));
  if (c == EOF) return false;
  std::ungetc(c, f);
  offset = std::ftell(f);
  return true;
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

bool read_scene(std::FILE* f, Model& m, Capture& capture, std::string& error,
                const std::string& path, const std::string& shown_name) {
  // The count is named from its start: the reader stops inside a token such as "-1.000".
  const long count_at = std::ftell(f);
  std::int16_t count = wirekit::ReadNumPolygons(f);
  if (count < 0) {
    error = placed(shown_name, capture.source.place(capture.source.mark(count_at, 0)),
                   "the number of polygons is negative");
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

bool read_graph_file(std::FILE* f, Model& m, int vertices) {
  const auto n = static_cast<std::int16_t>(vertices);
  m.graph = std::make_unique<graph>(n, std::int16_t{0});
  const bool ok = wirekit::fileio_detail::read_graph(f, m.graph.get(), n);
  m.graph->initialized = 1;  // what was read belongs to the graph, also after a failed read
  return ok;
}

std::string problem_text(Capture& c, const std::string& shown_name, const Notice& n) {
  int back = 0;
  const std::string says = meaning_of(n.text, back);
  return placed(shown_name, c.source.place(n.mark), says);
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
  const std::string& path = options.file;
  const std::string shown_name = wirekit::shown_path(path);
  std::string why;
  const std::unique_ptr<Source> source = Source::open(path, why);
  if (!source) {
    out.error = shown_name + ": " + why;
    return out;
  }
  std::FILE* f = source->stream();
  Capture capture(*source, options.list);
  Model model;
  model.format = options.format;
  const bool graph_file = options.format == Format::graph;
  bool read = false;
  {
    SinkScope sink(capture);
    read = graph_file ? read_graph_file(f, model, options.vertices)
                      : read_scene(f, model, capture, out.error, path, shown_name);
  }
  // Every place is marked before any is asked for, while the stream is still near them all.
  long left_at = -1;
  const bool trailing = read && out.error.empty() && data_left(f, left_at);
  const std::size_t left_mark = trailing ? source->mark(left_at, 0) : 0;
  const auto stop = read ? std::nullopt : stopping_problem(capture);
  const bool unreadable = std::ferror(f) != 0 || source->failed();
  out.listing = std::move(capture.listing);
  if (!out.error.empty()) return out;
  if (unreadable) {
    out.error = shown_name + ": cannot be read";
    return out;
  }
  if (capture.negative_points) {  // what went wrong after it comes from it
    out.error = placed(shown_name, source->place(capture.negative_points->mark),
                       "the number of points of " + capture.negative_points->text +
                           " is negative");
    return out;
  }
  if (graph_file && (!read || trailing)) {
    if (const auto n = source->other_vertex_count(options.vertices)) {
      out.error = shown_name + ": holds " + std::to_string(*n) + " vertices, not the " +
                  std::to_string(options.vertices) + " that --vertices gives";
      return out;
    }
  }
  if (!read) {  // the last problem is the one that stopped the reader
    out.error = stop ? problem_text(capture, shown_name, *stop) : shown_name + ": cannot be read";
    return out;
  }
  std::vector<std::string> problems;
  for (const Notice& n : capture.problems) problems.push_back(problem_text(capture, shown_name, n));
  if (trailing) {
    problems.push_back(placed(shown_name, source->place(left_mark), graph_file ? "data after the last drawing entry"
                                                         : "data after the last polygon"));
  }
  if (capture.more_problems > 0)
    problems.push_back(std::to_string(capture.more_problems) + " more problems like these");
  if (!problems.empty() && !options.lenient) {
    out.error = problems.front() + " (--lenient goes on past it)";
    return out;
  }
  out.warnings = std::move(problems);
  if (const auto bad = unusable_vertex(model)) {
    out.error = shown_name + ": " + *bad + " has a coordinate that is not a finite number";
    return out;
  }
  out.model = std::move(model);
  return out;
}

}  // namespace

Loaded load(const Options& options) {
  Loaded out = load_file(options);
  // Read as a graph, a scene fails on its first decimal point: say what it is, as a graph read
  // as a scene is told.
  if (options.format == Format::graph && !out.error.empty() && options.file.ends_with(".scene"))
    out.error += "; a scene file is read without --graph";
  return out;
}

}  // namespace wkview
