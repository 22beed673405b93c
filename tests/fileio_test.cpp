// The scene and graph readers: exact messages on standard output, number grammars in any
// locale, the listing, every failure path, and the worked examples.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "geometry/fileio.h"
#include "tests/support/death.h"
#include "tests/support/geometry.h"
#include "tests/support/run.h"

namespace {

using wirekit::graph;
using wirekit::polygon;
using wirekit::vector;
using wirekit::test::EdgeRow;
using wirekit::test::edges_of;

// A stream over `text`, closed when it goes out of scope.
struct Text {
  explicit Text(const std::string& text) : data(text), f(fmemopen(data.data(), data.size(), "r")) {}
  ~Text() {
    if (f) std::fclose(f);
  }
  std::string data;
  std::FILE* f;
};

template <class F>
std::string stdout_of(F f) {
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  f();
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

struct Scene {
  std::vector<polygon*> polys;
  ~Scene() {
    for (polygon* p : polys) delete p;
  }
};

TEST(SceneReader, WorkedExampleMessagesAndListing) {
  Text in("1\n3\n0 0 0 1\n100 0 0 1\n50 80 0 1\n200 150\n");
  Scene scene;
  std::string out = stdout_of([&] {
    std::int16_t n = wirekit::ReadNumPolygons(in.f);
    scene.polys.assign(std::size_t(n), nullptr);
    wirekit::ReadPolygonList(in.f, scene.polys.data(), n);
    EXPECT_EQ(n, 1);
  });
  EXPECT_EQ(out,
            "1 polygons in scene \n"
            "3 points in polygon \n"
            " x screen offset : 200 \n"
            " y screen offset : 150 \n"
            "\n point number 1 \n  0.00    0.00    0.00    1.00  "
            "\n point number 2 \n100.00    0.00    0.00    1.00  "
            "\n point number 3 \n 50.00   80.00    0.00    1.00  "
            "\n x offset : 200"
            "\n y offset : 150");
  const polygon& p = *scene.polys[0];
  EXPECT_EQ(p.Numpts(), 3);
  EXPECT_EQ(p.Tx, 200.0f);
  EXPECT_EQ(p.Ty, 150.0f);
  EXPECT_EQ(p.Last()->Id(), 2);
  EXPECT_TRUE(p.Head()->Next()->coords() == vector(100, 0, 0, 1));
}

TEST(SceneReader, EmptySceneAndABlockWithoutVertices) {
  Text zero("0");
  std::int16_t n = -1;
  EXPECT_EQ(stdout_of([&] { n = wirekit::ReadNumPolygons(zero.f); }), "0 polygons in scene \n");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(stdout_of([&] { wirekit::ReadPolygonList(zero.f, nullptr, n); }), "");

  Text block("0 5 7");
  polygon p;
  EXPECT_EQ(stdout_of([&] { wirekit::ReadPolyFileData(block.f, &p); }),
            "0 points in polygon \n x screen offset : 5 \n y screen offset : 7 \n");
  EXPECT_EQ(stdout_of([&] { wirekit::DisplayPolyData(&p); }), "\n x offset : 5\n y offset : 7");
}

TEST(SceneReader, IntegerGrammarOfPercentI) {
  Text in("010 0x10 -0X1f +7 32767 -32768 08 32768 -32769 - 5");
  std::vector<int> got;
  const std::string out = stdout_of([&] {
    for (int i = 0; i < 11; ++i) got.push_back(wirekit::ReadNumPolygons(in.f));
  });
  // "08" is the octal 0 and then 8; values past 16 bits and a lone sign are failed reads.
  EXPECT_EQ(got, (std::vector<int>{8, 16, -31, 7, 32767, -32768, 0, 8, 0, 0, 0}));
  const std::string fail = " error reading number of polygons (int) from file.";
  EXPECT_EQ(out, "8 polygons in scene \n16 polygons in scene \n-31 polygons in scene \n"
                 "7 polygons in scene \n32767 polygons in scene \n-32768 polygons in scene \n"
                 "0 polygons in scene \n8 polygons in scene \n" + fail + fail + fail);
}

// A locale with a decimal comma, made for the test where the system has its definitions.
class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto dir = wirekit::test::fresh_dir("locale");
    const std::string cmd = "localedef -i de_DE -f UTF-8 " + (dir / "de_DE.UTF-8").string() +
                            " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) {
      setenv("LOCPATH", dir.c_str(), 1);
      active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    if (!active_ && std::getenv("CI") != nullptr) FAIL() << "no de_DE locale could be made";
  }
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
  }
  bool active_ = false;
};

TEST_F(CommaLocale, RealGrammarOfPercentEAndTheListingIgnoreTheLocale) {
  if (active_) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    ASSERT_STREQ(buf, "1,5");  // the program's own printf does follow it
  }
  Text in("2\n1e2 -2.5 .5 0x1.8p1\n2.5E-1 -inf 1e999 -0\n-3 4");
  polygon p;
  std::string out = stdout_of([&] {
    wirekit::ReadPolyFileData(in.f, &p);
    wirekit::DisplayPolyData(&p);
  });
  ASSERT_EQ(p.Numpts(), 2);
  EXPECT_TRUE(p.Head()->coords() == vector(100, -2.5f, 0.5f, 3));
  const vector second = p.Last()->coords();
  EXPECT_EQ(second[0], 0.25f);
  EXPECT_EQ(second[1], -INFINITY);
  EXPECT_EQ(second[2], INFINITY);
  EXPECT_TRUE(std::signbit(second[3]));
  EXPECT_EQ(p.Tx, -3.0f);
  EXPECT_NE(out.find("\n point number 1 \n100.00   -2.50    0.50    3.00  "), std::string::npos)
      << out;
  EXPECT_NE(out.find("\n point number 2 \n  0.25    -inf     inf   -0.00  "), std::string::npos)
      << out;
}

TEST(SceneReaderDeathTest, ARealThatIsNotThereEndsTheProgramWithStatus1) {
  for (const char* text : {"1 1 2 x 4 0 0", "1 1 2 3", "2 1 2 3 4 5 6 7 8.5e"}) {
    EXPECT_EXIT(
        {
          Text in(text);
          polygon p;
          wirekit::ReadPolyFileData(in.f, &p);
          std::exit(0);
        },
        ::testing::ExitedWithCode(1), "")
        << text;
  }
  // The message is on standard output.
  const auto out = stdout_of([] {
    Text in("1 1 2 x");
    std::vector<polygon*> list(1);
    EXPECT_FALSE(wirekit::fileio_detail::read_polygon_list(in.f, list.data(), 1));
    delete list[0];
  });
  EXPECT_EQ(out, "1 points in polygon \nError reading an float from file.\n");
}

TEST(SceneReader, FailedIntegersReportAndGoOn) {
  Text in("q");
  polygon p;
  const std::string out = stdout_of([&] { wirekit::ReadPolyFileData(in.f, &p); });
  EXPECT_EQ(out, " error reading number of points (int) from file."
                 " error reading x-screen offset (int) from file."
                 " error reading y-screen offset (int) from file.");
  EXPECT_EQ(p.Numpts(), 0);
  EXPECT_EQ(p.Tx, 0.0f);
}

TEST(SceneReader, OpenDataFileOpensOrSaysSo) {
  const auto dir = wirekit::test::fresh_dir("scene");
  std::ofstream(dir / "one.txt") << "1 0 0 0";
  std::FILE* f = nullptr;
  EXPECT_EQ(stdout_of([&] { f = wirekit::OpenDataFile((dir / "one.txt").c_str(), "r"); }), "");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  const std::string missing = (dir / "missing.txt").string();
  EXPECT_EQ(stdout_of([&] { f = wirekit::OpenDataFile(missing.c_str(), "r"); }),
            "error opening " + missing + ", try again \n:");
  EXPECT_EQ(f, nullptr);
  // A name from outside is shown escaped and cut short (after 200 bytes of the name).
  const std::string odd = (dir / "\x1b]0;title\x07").string() + std::string(300, 'x');
  EXPECT_EQ(stdout_of([&] { f = wirekit::OpenDataFile(odd.c_str(), "r"); }),
            "error opening " + (dir / "\\x1b]0;title\\x07").string() +
                std::string(200 - (dir.string().size() + 11), 'x') + "..., try again \n:");
  EXPECT_EQ(f, nullptr);
}

TEST(GraphReader, WorkedExampleUnitSquare) {
  Text in("0 0 0  1 0 0  1 1 0  0 1 0\n5\n1 0  2 1  3 2  4 3  1 4\n");
  graph g(4, 0);
  g.Tx = -7;
  EXPECT_EQ(stdout_of([&] { wirekit::ReadGraphFileData3dv(in.f, &g, 4); }), "");
  EXPECT_EQ(g.Numpts(), 4);
  EXPECT_TRUE(g[2] == vector(1, 1, 0, 1));
  EXPECT_EQ(edges_of(g), (std::vector<EdgeRow>{{0, 1, 1}, {1, 2, 2}, {2, 3, 3}, {3, 0, 4}}));
  EXPECT_EQ(g.Max_edges(), 5);
  EXPECT_EQ(g.colored, 1);
  EXPECT_EQ(g.initialized, 1);
  EXPECT_EQ(g.Tx, 320);
  EXPECT_EQ(g.Ty, 200);
}

TEST(GraphReader, MovesStartNewStrokesAndRoomAlreadyThereIsKept) {
  Text in("0 0 0  5 5 5  9 9 9\n4\n1 0  2 0  3 6  1 0");
  graph g(3, 10);
  wirekit::ReadGraphFileData3dv(in.f, &g, 3);
  EXPECT_EQ(edges_of(g), (std::vector<EdgeRow>{{1, 2, 6}}));
  EXPECT_EQ(g.Max_edges(), 10);  // a count it already had room for needs no growth
  Text moves("1 1 1\n3\n1 0 1 0 1 0");
  graph h(1, 0);
  wirekit::ReadGraphFileData3dv(moves.f, &h, 1);
  EXPECT_EQ(h.Numedges(), 0);
  EXPECT_EQ(h.Max_edges(), 3);
}

TEST(GraphReaderDeathTest, EveryFailedReadOrBadEntryExitsWithStatus1AndItsMessage) {
  struct Case { const char* text; const char* message; };
  const Case cases[] = {
      {"0 0", "Error reading an float from file.\n"},
      {"0 0 0  1 1 1  x", "Error reading an int from file.\n"},
      {"0 0 0  1 1 1  -1  1 0", "Error reading an int from file.\n"},
      {"0 0 0  1 1 1  -32768  1 0", "Error reading an int from file.\n"},
      {"0 0 0  1 1 1  2  1 0  2", "Error reading an integer from file.\n"},
      {"0 0 0  1 1 1  2  1 0  z 1", "Error reading an integer from file.\n"},
      {"0 0 0  1 1 1  2  1 0  3 1", "Error reading a vertex number outside 1 to 2 from file.\n"},
      {"0 0 0  1 1 1  2  0 0", "Error reading a vertex number outside 1 to 2 from file.\n"},
      {"0 0 0  1 1 1  2  1 5  2 1",
       "Error reading a first drawing entry that is not a move from file.\n"},
  };
  for (const Case& c : cases) {
    const auto out = stdout_of([&] {
      Text in(c.text);
      graph g(2, 0);
      EXPECT_FALSE(wirekit::fileio_detail::read_graph(in.f, &g, 2)) << c.text;
      g.initialized = 1;
    });
    EXPECT_EQ(out, c.message) << c.text;
    EXPECT_EXIT(
        {
          Text in(c.text);
          graph g(2, 0);
          wirekit::ReadGraphFileData3dv(in.f, &g, 2);
          std::exit(0);
        },
        ::testing::ExitedWithCode(1), "")
        << c.text;
  }
}

// The last coordinate of a one-vertex polygon block "1 0 0 0 <text>", and what of the stream
// is left after it (the two offsets then fail to read, and reading goes on).
struct LastCoordinate {
  float value;
  std::string rest;
};
LastCoordinate read_last_coordinate(const std::string& text) {
  Text in("1 0 0 0 " + text);
  polygon p;
  stdout_of([&] { wirekit::ReadPolyFileData(in.f, &p); });
  LastCoordinate r{p.Numpts() == 1 ? p.Head()->W() : NAN, {}};
  for (int c = std::fgetc(in.f); c != EOF; c = std::fgetc(in.f)) r.rest += static_cast<char>(c);
  return r;
}

// Pieces joined into one string (appending, which keeps GCC 12's -Wrestrict quiet).
std::string cat(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (std::string_view p : parts) s.append(p);
  return s;
}

std::uint32_t bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Whatever its length, a real token gives exactly what the C library makes of the whole text:
// digits far past the first hundred still decide a rounding that sits on a halfway point.
TEST(ReaderNumbers, LongRealsRoundAsTheirWholeText) {
  const std::string zeros(300, '0');
  const std::string cases[] = {
      "1.000000059604644775390625",  // halfway between 1 and the next float
      cat({"1.000000059604644775390625", zeros, "1"}),            // just above it
      cat({"1.000000059604644775390625", zeros}),                 // on it, trailing zeros
      cat({"1.00000005960464477539062", std::string(300, '9')}),  // just below it
      "0x1.000001",  // the same halfway point in hexadecimal
      cat({"0x1.000001", zeros, "1"}),
      cat({"0x", zeros, "1.8p1"}),
      cat({"0x1", zeros, "p-1200"}),
      // half the smallest subnormal, 2^-150, then a last digit far out
      "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319"
      "0941529235188572326481121778488159179687500",
      cat({"7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319"
           "0941529235188572326481121778488159179687500",
           zeros, "1"}),
      cat({zeros, "1.5"}),
      cat({"0.", zeros, "15e302"}),
      cat({"1", zeros, "e-300"}),
      cat({"1", std::string(5000, '7')}),
      cat({"-", zeros}),
      cat({"1e-", zeros, "1"}),
      cat({"1e+", zeros, "5"}),
      cat({"1e", std::string(400, '9')}),
      cat({"-1e-", std::string(400, '9')}),
      cat({"nan(", std::string(200, '7'), ")"}),
      cat({"nan(0x", zeros, "1f)"}),
      "nan(0x)",
      "nan(08)",
  };
  for (const std::string& token : cases) {
    char* end = nullptr;
    const float whole = std::strtof(token.c_str(), &end);
    ASSERT_EQ(end, token.c_str() + token.size()) << token;
    const LastCoordinate got = read_last_coordinate(token + "x");
    EXPECT_EQ(bits(got.value), bits(whole)) << token;
    EXPECT_EQ(got.rest, "x") << token;
  }
}

// Random decimal and hexadecimal tokens of up to 400 digits, against the C library.
TEST(ReaderNumbers, RandomRealsMatchTheCLibraryBitForBit) {
  std::mt19937 rng(20261222);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int t = 0; t < 3000; ++t) {
    const bool hex = pick(4) == 0;
    const char* digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
    const int ndigits = hex ? 22 : 10;
    std::string token = pick(2) ? "-" : "";
    if (hex) token += "0x";
    const int lead = pick(3) == 0 ? pick(200) : 0;
    token += std::string(static_cast<std::size_t>(lead), '0');
    const int len = 1 + (pick(3) == 0 ? pick(400) : pick(12));
    const int point = pick(len + 1);
    for (int i = 0; i < len; ++i) {
      if (i == point) token += '.';
      // long runs of one digit bring halfway points and their neighbours near
      token += (i > 12 && pick(4) != 0) ? token.back() == '.' ? '0' : token.back() : digits[pick(ndigits)];
    }
    if (pick(2)) token += std::string(hex ? "p" : "e") + (pick(2) ? "-" : "+") + std::to_string(pick(60));
    char* end = nullptr;
    const float whole = std::strtof(token.c_str(), &end);
    ASSERT_EQ(end, token.c_str() + token.size()) << token;
    EXPECT_EQ(bits(read_last_coordinate(token).value), bits(whole)) << token;
  }
}

TEST(ReaderNumbers, LongIntegersKeepTheirValue) {
  const std::string zeros(300, '0');
  struct Case { std::string text; int value; };
  const Case cases[] = {
      {zeros + "17", 15},            // octal after any number of zeros
      {"-" + zeros + "77777", -32767},
      {"0x" + zeros + "7fff", 32767},
      {"1" + zeros, 0},              // past the range: a failed read
      {"0x" + zeros, 0},
  };
  for (const Case& c : cases) {
    Text in(c.text + " ");
    std::int16_t n = -1;
    stdout_of([&] { n = wirekit::ReadNumPolygons(in.f); });
    EXPECT_EQ(n, c.value) << c.text;
  }
}

// Peak resident memory in kilobytes of a running process, from outside it.
long peak_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// A child that reads a scene from the pipe and reports the first coordinate by its status:
// 0 when it is the expected float.
struct ReadingChild {
  pid_t pid = -1;
  int to_child = -1;
  explicit ReadingChild(float expected) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::fflush(nullptr);
    pid = fork();
    if (pid == 0) {
      close(fds[1]);
      std::FILE* f = fdopen(fds[0], "r");
      std::freopen("/dev/null", "w", stdout);
      polygon p;
      wirekit::ReadPolyFileData(f, &p);
      _exit(p.Numpts() == 1 && bits(p.Head()->x()) == bits(expected) ? 0 : 2);
    }
    close(fds[0]);
    to_child = fds[1];
  }
  // Writes `total` bytes of `fill` in 1 MB blocks; false once the child stops reading.
  bool feed(char fill, std::size_t total) {
    const std::string block(1 << 20, fill);
    for (std::size_t sent = 0; sent < total; sent += block.size()) {
      if (!send(block)) return false;
    }
    return true;
  }
  bool send(const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = write(to_child, text.data() + done, text.size() - done);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  ~ReadingChild() {
    if (to_child >= 0) close(to_child);
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

// Memory the reader may take for one token, however long: far below the sizes fed here.
constexpr long token_bound_kb = 16 * 1024;

TEST(ReaderMemory, AnEndlessNumberIsReadInBoundedMemory) {
  signal(SIGPIPE, SIG_IGN);
  ReadingChild child(0);
  ASSERT_TRUE(child.send("1 ") && child.feed('1', 1 << 20));
  const long start = peak_kb(child.pid);
  ASSERT_GT(start, 0);
  ASSERT_TRUE(child.feed('1', std::size_t{128} << 20));  // 128 MB of one number, never ended
  const long peak = peak_kb(child.pid);
  EXPECT_LT(peak - start, token_bound_kb) << "peak " << peak << " kB, at the start " << start;
}

// 100 MB tokens that end: each is read to its value, and the peak memory, measured once the
// reader is done, stays within the bound of a reader of the same number written short. Each
// case is a test of its own, so that they run side by side.
struct LongToken {
  const char* name;
  const char* head;
  char fill;
  const char* tail;
  float value;
  friend void PrintTo(const LongToken& t, std::ostream* os) {
    *os << t.head << "<100 MB of " << t.fill << ">" << t.tail;
  }
};
class HundredMegabyteToken : public ::testing::TestWithParam<LongToken> {};

// Peak memory of a child that read "1 <head><fill x size><tail> 0 0 1 0 0", and its status.
std::pair<long, int> read_by_child(const LongToken& c, std::size_t size) {
  ReadingChild child(c.value);
  const bool sent = child.send(std::string("1 ") + c.head) && child.feed(c.fill, size) &&
                    child.send(std::string(c.tail) + " 0 0 1 0 0\n");
  close(child.to_child);
  child.to_child = -1;
  rusage use{};
  int status = -1;
  if (wait4(child.pid, &status, 0, &use) != child.pid) return {-1, -1};
  child.pid = -1;
  return {sent ? use.ru_maxrss : -1, status};
}

TEST_P(HundredMegabyteToken, IsReadToItsValueInBoundedMemory) {
  signal(SIGPIPE, SIG_IGN);
  const LongToken& c = GetParam();
  const auto [small_kb, small_status] = read_by_child(c, 0);  // a shorter number: only its memory
  const auto [big_kb, big_status] = read_by_child(c, std::size_t{100} << 20);
  ASSERT_GT(small_kb, 0);
  ASSERT_GT(big_kb, 0);
  EXPECT_TRUE(WIFEXITED(small_status)) << small_status;
  EXPECT_TRUE(WIFEXITED(big_status) && WEXITSTATUS(big_status) == 0) << big_status;
  EXPECT_LT(big_kb - small_kb, token_bound_kb) << big_kb << " kB beside " << small_kb;
}

INSTANTIATE_TEST_SUITE_P(ReaderMemory, HundredMegabyteToken,
                         ::testing::Values(LongToken{"Underflow", "0.", '0', "25", 0.0f},
                                           LongToken{"LeadingZeros", "", '0', "2.5", 2.5f},
                                           LongToken{"Overflow", "1", '0', "", INFINITY},
                                           LongToken{"LongExponent", "2.5e", '0', "2", 250.0f},
                                           LongToken{"Hexadecimal", "0x1.8", '0', "", 1.5f}),
                         [](const auto& token) { return std::string(token.param.name); });

// A graph without room for the vertices fails the insertion's own check, with the assertion's
// status in every build: the vertex being inserted is not left for a leak checker to report.
TEST(GraphReaderDeathTest, NoRoomForTheVerticesIsTheInsertionsAssertion) {
  EXPECT_EXIT(
      {
        Text in("0 0 0  1 1 1  2  1 0  2 1");
        graph g(1, 0);
        wirekit::ReadGraphFileData3dv(in.f, &g, 2);
        std::exit(0);
      },
      ::testing::ExitedWithCode(3),
      wirekit::test::assertion_report("(index >=0)&&(index<max_pts)", "graph.cpp"));
}

}  // namespace

namespace {

// What a message sink receives: each message and the position it comes with.
struct Heard {
  std::vector<std::pair<std::string, long>> messages;
  static void hear(void* context, const char* message, long position) {
    static_cast<Heard*>(context)->messages.emplace_back(message, position);
  }
};

class SinkSet {
 public:
  explicit SinkSet(Heard& h) { wirekit::fileio_detail::set_message_sink(Heard::hear, &h); }
  ~SinkSet() { wirekit::fileio_detail::set_message_sink(nullptr, nullptr); }
  SinkSet(const SinkSet&) = delete;
  SinkSet& operator=(const SinkSet&) = delete;
};

// A sink takes every message in place of standard output; a failed read comes with the
// position where the reader stopped: before a character it could not take, or just past a token
// it took but could not use; an integer read and reported, just past it. Messages about no read
// (the listing) come with -1.
TEST(ReaderMessages, ASinkGetsEachMessageWithThePositionOfTheFailedRead) {
  struct Case {
    std::int16_t graph_vertices;  // 0: a scene's polygon block
    std::string text;
    std::string failure;  // the last message
    std::string stop_before;  // the failure's position is where this text starts
  };
  const Case cases[] = {
      {0, "3\n0 0 0 1\n100 0 abc 1\n50 80 0 1\n2 1\n", "Error reading an float from file.\n",
       "abc 1\n"},
      {0, "2\n0 0 0 1\n1 0 0 1\n99999 5\n", " y screen offset : 5 \n", "\n"},
      {0, "2\n0 0 0 1\n1 0 0 1\n99999 5\n", "2 points in polygon \n", "\n0 0 0 1\n1"},
      {0, "2\n0 0 0 1\n1 0 0 1\n99999 5\n", " error reading x-screen offset (int) from file.",
       " 5\n"},
      {2, "0 0 0\n1 0 0\n2\n1 0\n9 3\n",
       "Error reading a vertex number outside 1 to 2 from file.\n", "\n"},
      {1, "0 0 0\n-2\n", "Error reading an int from file.\n", "\n"},
      {2, "0 0 0\n1 0 0\n2\n1 5\n",
       "Error reading a first drawing entry that is not a move from file.\n", "\n"},
  };
  for (const Case& c : cases) {
    Heard heard;
    Text in(c.text);
    const std::string out = stdout_of([&] {
      SinkSet sink(heard);
      if (c.graph_vertices > 0) {
        graph g(c.graph_vertices, std::int16_t{0});
        wirekit::fileio_detail::read_graph(in.f, &g, c.graph_vertices);
        g.initialized = 1;  // the vertices read belong to the graph, also after a failure
      } else {
        Scene s;
        s.polys.resize(1);
        wirekit::fileio_detail::read_polygon_list(in.f, s.polys.data(), 1);
      }
    });
    EXPECT_EQ(out, "") << c.text;
    bool found = false;
    for (const auto& [message, position] : heard.messages) {
      if (message != c.failure) continue;
      found = true;
      if (c.stop_before.empty()) {
        EXPECT_EQ(position, -1) << message;
      } else {
        EXPECT_EQ(position, static_cast<long>(c.text.rfind(c.stop_before))) << message;
      }
    }
    EXPECT_TRUE(found) << c.failure;
    for (const auto& [message, position] : heard.messages) {
      const bool listing = message.rfind("\n", 0) == 0 || message.ends_with("  ");
      if (listing) {  // the listing reads nothing
        EXPECT_EQ(position, -1) << message;
      }
    }
  }
}

}  // namespace
