// The scene and graph readers: exact messages on standard output, number grammars in any
// locale, the listing, every failure path, and the worked examples.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "geometry/fileio.h"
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

}  // namespace
