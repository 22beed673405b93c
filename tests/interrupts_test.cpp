// int86 and int86x of <dos.h>: interrupt 0x33 reaches the software mouse driver through the
// word and byte registers, function 9 reads its image through FP_SEG and FP_OFF, and every
// other interrupt but the BIOS keyboard's and clock's (hardware_test) comes back with the
// carry flag set, having changed nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "surface/dos.h"
#include "surface/devices/mouse.h"

namespace {

using wirekit::surface::mouse_driver;

class Int86 : public ::testing::Test {
 protected:
  void SetUp() override { mouse_driver().set_present(true); }
  void TearDown() override { mouse_driver().set_present(false); }

  static REGS call(unsigned short ax, unsigned short bx = 0, unsigned short cx = 0,
                   unsigned short dx = 0) {
    REGS r{};
    r.x.ax = ax;
    r.x.bx = bx;
    r.x.cx = cx;
    r.x.dx = dx;
    const int result = int86(0x33, &r, &r);
    EXPECT_EQ(result, r.x.ax) << "function " << ax;
    EXPECT_EQ(r.x.cflag, 0) << "function " << ax;
    return r;
  }
};

TEST_F(Int86, ResetReportsTheMouseAndItsButtons) {
  const REGS r = call(0);
  EXPECT_EQ(r.x.ax, 0xFFFF);
  EXPECT_EQ(r.x.bx, 2);
  mouse_driver().set_present(false);
  EXPECT_EQ(call(0).x.ax, 0);
}

TEST_F(Int86, DriverFunctionsTakeTheirArgumentsFromTheRegisters) {
  struct Case {
    const char* name;
    unsigned short ax, bx, cx, dx;
    bool (*holds)();
  };
  const Case cases[] = {
      {"1 shows", 1, 0, 0, 0, [] { return mouse_driver().show_counter() == 0; }},
      {"2 hides", 2, 0, 0, 0, [] { return mouse_driver().show_counter() == -1; }},
      {"4 moves", 4, 0, 100, 200, [] { return mouse_driver().x() == 100 && mouse_driver().y() == 200; }},
      {"7 limits across", 7, 0, 50, 20, [] {
         const auto l = mouse_driver().limits();
         return l[0] == 20 && l[1] == 50 && mouse_driver().x() == 50;
       }},
      {"8 limits down", 8, 0, 10, 300, [] {
         const auto l = mouse_driver().limits();
         return l[2] == 10 && l[3] == 300 && mouse_driver().y() == 200;
       }},
      {"0 resets", 0, 0, 0, 0, [] { return mouse_driver().limits()[1] == 639; }},
  };
  for (const Case& c : cases) {
    call(c.ax, c.bx, c.cx, c.dx);
    EXPECT_TRUE(c.holds()) << c.name;
  }
}

TEST_F(Int86, ByteRegistersAreTheHalvesOfTheWordOnes) {
  REGS r{};
  r.h.ah = 0;
  r.h.al = 4;     // function 4 through al
  r.h.ch = 0x01;  // cx = 0x012C = 300
  r.h.cl = 0x2C;
  r.h.dh = 0;
  r.h.dl = 77;
  int86(51, &r, &r);  // 0x33 written in decimal
  EXPECT_EQ(mouse_driver().x(), 300);
  EXPECT_EQ(mouse_driver().y(), 77);
  REGS out{};
  r.x.ax = 0;
  int86(0x33, &r, &out);
  EXPECT_EQ(out.h.al, 0xFF);
  EXPECT_EQ(out.h.ah, 0xFF);
  EXPECT_EQ(out.h.bl, 2);
}

TEST_F(Int86, FunctionNineReadsTheCursorImageThroughEsAndDx) {
  static std::uint16_t image[32];
  for (int i = 0; i < 32; ++i) image[i] = static_cast<std::uint16_t>(0x0101 * i);
  REGS r{};
  SREGS s{};
  segread(&s);
  s.es = FP_SEG(image);
  r.x.dx = FP_OFF(image);
  r.x.ax = 9;
  r.x.bx = 3;  // hot spot
  r.x.cx = 4;
  int86x(0x33, &r, &r, &s);
  EXPECT_EQ(r.x.cflag, 0);
  EXPECT_EQ(mouse_driver().hot_x(), 3);
  EXPECT_EQ(mouse_driver().hot_y(), 4);
  EXPECT_EQ(std::memcmp(mouse_driver().image().data(), image, sizeof image), 0);
  // int86 has no es: segment 0 names no block, and the image stays.
  const auto before = mouse_driver().image();
  image[0] = 0x1234;
  r.x.ax = 9;
  int86(0x33, &r, &r);
  EXPECT_EQ(mouse_driver().image(), before);
}

TEST_F(Int86, OtherInterruptsSetTheCarryAndChangeNothing) {
  call(4, 0, 123, 45);
  const auto generation = mouse_driver().generation();
  for (int intno : {0x10, 0x17, 0x21, 0x32, 0x34, 0x133, -1}) {
    REGS in{};
    in.x.ax = 4;
    in.x.cx = 1;
    in.x.dx = 2;
    in.x.si = 0x5151;
    REGS out{};
    std::memset(&out, 0xA5, sizeof out);
    SREGS s{0x1111, 0x2222, 0x3333, 0x4444};
    const int result = int86x(intno, &in, &out, &s);
    EXPECT_NE(out.x.cflag, 0) << intno;
    EXPECT_EQ(result, 4) << intno;
    EXPECT_EQ(out.x.ax, 4) << intno;
    EXPECT_EQ(out.x.cx, 1) << intno;
    EXPECT_EQ(out.x.si, 0x5151) << intno;
    EXPECT_EQ(in.x.cflag, 0) << intno;  // the registers going in are left alone
    EXPECT_EQ(s.es, 0x1111) << intno;
    EXPECT_EQ(s.ds, 0x4444) << intno;
    in.x.cflag = 0;
    int86(intno, &in, &in);
    EXPECT_NE(in.x.cflag, 0) << intno;
  }
  EXPECT_EQ(mouse_driver().x(), 123);
  EXPECT_EQ(mouse_driver().y(), 45);
  EXPECT_EQ(mouse_driver().generation(), generation);
}

TEST_F(Int86, NullRegisterSetsAreRefused) {
  REGS r{};
  r.x.ax = 4;
  r.x.cx = 9;
  EXPECT_EQ(int86(0x33, nullptr, &r), 0);
  EXPECT_EQ(int86(0x33, &r, nullptr), 0);
  EXPECT_EQ(int86x(0x33, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(mouse_driver().x(), 320);
  segread(nullptr);
}

// Functions 3, 5, 6 and 11 read the buttons and motion the backend reported. The same
// session of events is read once by calling the driver and once through int86: every register
// agrees, and the readings are what the events make them.
struct Reading {
  unsigned short ax, bx, cx, dx;
  friend bool operator==(const Reading&, const Reading&) = default;
};

std::vector<Reading> session_of_events(bool through_int86) {
  auto& m = mouse_driver();
  m.set_present(true);
  std::vector<Reading> readings;
  auto read = [&](unsigned short function, unsigned short bx) {
    if (through_int86) {
      REGS r{};
      r.x.ax = function;
      r.x.bx = bx;
      int86(0x33, &r, &r);
      readings.push_back({r.x.ax, r.x.bx, r.x.cx, r.x.dx});
    } else {
      wirekit::surface::MouseRegisters r;
      r.ax = function;
      r.bx = bx;
      m.call(r);
      readings.push_back({r.ax, r.bx, r.cx, r.dx});
    }
  };
  m.pointer_moved(100, 50);
  m.button_changed(0, true);
  read(3, 0);
  m.pointer_moved(140, 90);
  m.button_changed(0, false);
  m.button_changed(1, true);
  read(3, 0);
  read(5, 0);   // left presses
  read(5, 0);   // none since
  read(6, 0);   // left releases
  read(5, 1);   // right presses
  read(11, 0);  // motion
  read(11, 0);  // none since
  return readings;
}

TEST_F(Int86, ButtonAndMotionFunctionsReadAsTheDriverItselfDoes) {
  const auto direct = session_of_events(false);
  const auto through = session_of_events(true);
  ASSERT_EQ(direct.size(), through.size());
  for (std::size_t i = 0; i < direct.size(); ++i) {
    EXPECT_EQ(direct[i], through[i]) << "reading " << i;
  }
  EXPECT_EQ(through[0], (Reading{through[0].ax, 1, 100, 50}));  // left down at (100, 50)
  EXPECT_EQ(through[1].bx, 2);                                  // right down
  EXPECT_EQ(through[2].bx, 1);                                  // one left press
  EXPECT_EQ(through[2].cx, 100);
  EXPECT_EQ(through[3].bx, 0);
  EXPECT_EQ(through[4].bx, 1);                                  // one left release
  EXPECT_EQ(through[4].cx, 140);
  EXPECT_EQ(through[5].bx, 1);                                  // one right press
  EXPECT_EQ(through[7].cx, 0);
  EXPECT_EQ(through[7].dx, 0);
}

}  // namespace
