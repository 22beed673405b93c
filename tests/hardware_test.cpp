// The PC's keyboard, timer and speaker as programs of the era reached them: scan codes and BIOS
// key words, the keyboard controller's latch and shift state, the timer's channel 2 and the
// speaker gate, the dispatch of interrupts to handlers on a clock of the test's own, the
// session's polling points and ports, and a program of the era with its own handlers run with
// a key script.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "surface/devices/keyboard_port.h"
#include "surface/devices/keys.h"
#include "surface/devices/scancodes.h"
#include "surface/devices/speaker_port.h"
#include "surface/model/screen.h"
#include "surface/session/interrupts.h"
#include "surface/session/session.h"
#include "tests/support/run.h"

namespace {

using namespace wirekit::surface;

// --- Scan codes and BIOS words ----------------------------------------------------------------

TEST(ScanCodes, CharactersTakeTheKeysOfTheUsKeyboard) {
  struct Case { int ascii, key; };
  const Case cases[] = {
      {'a', 0x1E}, {'A', 0x1E}, {1, 0x1E},   {'q', 0x10}, {'p', 0x19}, {'l', 0x26},
      {'z', 0x2C}, {'m', 0x32}, {'1', 0x02}, {'!', 0x02}, {'9', 0x0A}, {'0', 0x0B},
      {')', 0x0B}, {'-', 0x0C}, {'_', 0x0C}, {'=', 0x0D}, {'+', 0x0D}, {'[', 0x1A},
      {'}', 0x1B}, {';', 0x27}, {'"', 0x28}, {'`', 0x29}, {'~', 0x29}, {'\\', 0x2B},
      {',', 0x33}, {'>', 0x34}, {'/', 0x35}, {' ', 0x39}, {8, 0x0E},   {9, 0x0F},
      {13, 0x1C},  {27, 0x01},  {26, 0x2C},  {127, 0x0E}, {200, 0},    {-1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(scancode::of_character(c.ascii), c.key) << c.ascii;
  // Every character of the keyboard has a key.
  for (int c = 0; c < 127; ++c) EXPECT_NE(scancode::of_character(c), 0) << c;
}

TEST(ScanCodes, BiosWordsHoldTheKeyAboveItsCharacter) {
  struct Case { int first, second; unsigned word; };
  const Case cases[] = {
      {'a', 0, 0x1E61},   {'A', 0, 0x1E41},  {13, 0, 0x1C0D},      {27, 0, 0x011B},
      {' ', 0, 0x3920},   {'1', 0, 0x0231},  {8, 0, 0x0E08},       {9, 0, 0x0F09},
      {3, 0, 0x2E03},     {0, 72, 0x4800},   {0, 59, 0x3B00},      {0, 68, 0x4400},
      {0, 133, 0x8500},   {0, 134, 0x8600},  {0, 15, 0x0F00},      {0, 83, 0x5300},
  };
  for (const Case& c : cases)
    EXPECT_EQ(scancode::bios_word(c.first, c.second), c.word) << c.first << "," << c.second;
  EXPECT_EQ(scancode::of_extended(133), 0x57);
  EXPECT_EQ(scancode::of_extended(134), 0x58);
  EXPECT_EQ(scancode::of_extended(72), 0x48);
}

// Keys known only by what they typed are pressed and released at once; a keyboard that reports
// both gives them as they come; a full queue drops the oldest codes.
TEST(KeyQueueScans, TypedKeysArePressedAndReleasedAtOnce) {
  KeyQueue q;
  q.typed('a');
  q.typed_extended(72);
  q.press(0x2A);
  q.release(0x2A | 0x80);
  std::vector<int> codes;
  for (int c; (c = q.take_scan()) >= 0;) codes.push_back(c);
  EXPECT_EQ(codes, (std::vector<int>{0x1E, 0x9E, 0x48, 0xC8, 0x2A, 0xAA}));
  EXPECT_EQ(q.take(), 'a');
  EXPECT_EQ(q.take(), 0);
  EXPECT_EQ(q.take(), 72);
  for (int i = 0; i < 100; ++i) q.press(i % 0x58 + 1);
  int n = 0, first = q.take_scan();
  for (++n; q.take_scan() >= 0;) ++n;
  EXPECT_EQ(n, int(KeyQueue::max_scans));
  EXPECT_EQ(first, (100 - int(KeyQueue::max_scans)) % 0x58 + 1);
}

// --- The keyboard controller ----------------------------------------------------------------

TEST(KeyboardPort, TheLatchHoldsTheLastCodeAndTheShiftStateFollowsTheKeys) {
  KeyboardPort p;
  EXPECT_EQ(p.data(), 0);
  EXPECT_EQ(p.status() & 1, 0);
  struct Step { int code; unsigned shift; };
  const Step steps[] = {
      {0x2A, 0x02}, {0x36, 0x03}, {0xAA, 0x01}, {0x1D, 0x05}, {0x38, 0x0D}, {0xB6, 0x0C},
      {0x9D, 0x08}, {0xB8, 0x00}, {0x3A, 0x40}, {0xBA, 0x40}, {0x3A, 0x00}, {0x45, 0x20},
      {0x46, 0x30}, {0x52, 0xB0}, {0xD2, 0xB0}, {0x1E, 0xB0},
  };
  for (const Step& s : steps) {
    p.deliver(s.code);
    EXPECT_EQ(p.status() & 1, 1) << "a code waits";
    EXPECT_EQ(p.status() & 2, 0) << "ready for commands";
    EXPECT_EQ(p.data(), s.code);
    EXPECT_EQ(p.status() & 1, 0) << "read";
    EXPECT_EQ(p.shift_state(), s.shift) << "after " << s.code;
  }
}

// --- The speaker ----------------------------------------------------------------------------

TEST(SpeakerPort, TheTimerDivisorAndTheGateMakeTheTone) {
  struct Write { int port, value; };
  struct Case {
    const char* what;
    std::vector<Write> writes;
    unsigned hz;
  };
  // 1193182 / 1193 = 1000.15 Hz; / 2712 = 440.0; / 0 counts 65536: 18.2 Hz.
  const Case cases[] = {
      {"mode 3 on channel 2, low then high, gate on", {{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x61, 0x03}}, 1000},
      {"the gate alone does not sound", {{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x61, 0x01}}, 0},
      {"the speaker bit alone does not either", {{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x61, 0x02}}, 0},
      {"440 Hz", {{0x43, 0xB6}, {0x42, 0x98}, {0x42, 0x0A}, {0x61, 0x4F}}, 440},
      {"divisor 0", {{0x43, 0xB6}, {0x42, 0}, {0x42, 0}, {0x61, 3}}, 18},
      {"low byte only", {{0x43, 0x96}, {0x42, 0xFF}, {0x61, 3}}, 4679},
      {"high byte only", {{0x43, 0xA6}, {0x42, 0x01}, {0x61, 3}}, 4661},
      {"channel 0 leaves the speaker", {{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x43, 0x36}, {0x40, 0x10}, {0x40, 0x00}, {0x61, 3}}, 1000},
      {"off again", {{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x61, 3}, {0x61, 0x00}}, 0},
  };
  for (const Case& c : cases) {
    SpeakerPort s;
    for (const Write& w : c.writes) s.write(w.port, std::uint8_t(w.value));
    EXPECT_EQ(s.frequency(), c.hz) << c.what;
  }
}

TEST(SpeakerPort, SoundAndThePortsShareTheGate) {
  SpeakerPort s;
  s.sound(523);
  EXPECT_EQ(s.frequency(), 523u) << "sound() sounds the frequency asked for";
  EXPECT_EQ(s.read(0x61) & 3, 3) << "with the gate open, as a program reading it sees";
  s.write(0x61, std::uint8_t(s.read(0x61) & 0xFC));  // the era's way of silencing it
  EXPECT_EQ(s.frequency(), 0u);
  s.write(0x61, std::uint8_t(s.read(0x61) | 3));
  EXPECT_EQ(s.frequency(), 523u);
  s.nosound();
  EXPECT_EQ(s.frequency(), 0u);
  s.sound(10);  // below what the divisor reaches: still the frequency asked for
  EXPECT_EQ(s.frequency(), 10u);
  // Bit 4 (the refresh) changes at every read, so loops that wait for it go on.
  const int a = s.read(0x61) & 0x10, b = s.read(0x61) & 0x10;
  EXPECT_NE(a, b);
  EXPECT_EQ(s.read(0x43), 0xFF) << "the control port is written, not read";
}

// --- Dispatch on the test's clock ------------------------------------------------------------

Interrupts::Clock::time_point fake_now{};
Interrupts::Clock::time_point now() { return fake_now; }
void advance(int ms) { fake_now += std::chrono::milliseconds(ms); }

std::vector<std::string> events;
Interrupts* table = nullptr;
void on_keyboard() { events.push_back("key " + std::to_string(table->port().data())); }
void on_timer() {
  events.push_back("timer");
  table->call(Interrupts::user_tick);  // chains to the BIOS's, as a program's does
}
void on_user_tick() { events.push_back("tick"); }
void on_tick_any(...) { events.push_back("tick(...)"); }

class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    events.clear();
    table = &irq;
  }
  Interrupts irq;
};

TEST_F(Dispatch, AKeyboardHandlerSeesEveryCodeOnThePort) {
  irq.set(9, {on_keyboard, nullptr});
  EXPECT_TRUE(irq.keyboard_hooked());
  irq.key_code(0x1E);
  irq.key_code(0x9E);
  irq.poll(now);
  EXPECT_EQ(events, (std::vector<std::string>{"key 30", "key 158"}));
  // Disabled, codes wait for enable; inside a handler nothing runs again.
  irq.set_enabled(false);
  irq.key_code(0x48);
  irq.poll(now);
  EXPECT_EQ(events.size(), 2u);
  irq.set_enabled(true);
  irq.poll(now);
  EXPECT_EQ(events.back(), "key 72");
}

TEST_F(Dispatch, WithoutAHandlerTheBiosTakesOneCodeAPoll) {
  irq.key_code(0x1E);
  irq.key_code(0x9E);
  irq.poll(now);
  EXPECT_EQ(irq.port().data(), 0x1E);
  irq.poll(now);
  EXPECT_EQ(irq.port().data(), 0x9E);
  irq.poll(now);
  EXPECT_EQ(irq.port().data(), 0x9E);
  EXPECT_TRUE(events.empty());
  // The BIOS's own handlers are what getvect gives, and calling them is harmless.
  const Vector bios = irq.get(9);
  ASSERT_NE(bios.plain, nullptr);
  bios.plain();
  irq.get(0x21).plain();
}

TEST_F(Dispatch, TheTimerTicksAbout18Point2TimesASecond) {
  fake_now = {};
  irq.set(0x1C, {on_user_tick, nullptr});
  irq.poll(now);  // counting starts
  advance(1000);
  irq.poll(now);
  EXPECT_EQ(events.size(), 18u);  // 18.2 in a second
  advance(9000);
  irq.poll(now);
  EXPECT_EQ(events.size(), 182u);  // and 182 in ten
  // The program's handler on 8 chaining to the BIOS's reaches 0x1C too.
  events.clear();
  irq.set(8, {on_timer, nullptr});
  advance(110);
  irq.poll(now);
  EXPECT_EQ(events, (std::vector<std::string>{"timer", "tick", "timer", "tick"}));
  // A wait wakes for the next tick.
  const int until = irq.ms_until_tick(fake_now);
  EXPECT_GT(until, 0);
  EXPECT_LE(until, 55);
}

TEST_F(Dispatch, TicksAfterALongStopComeAsAMinuteAtMostAndUnhookingStopsThem) {
  fake_now = {};
  irq.set(0x1C, {nullptr, on_tick_any});  // a C++ handler of (...)
  irq.poll(now);
  advance(3600 * 1000);
  irq.poll(now);
  EXPECT_EQ(events.size(), 1092u);
  EXPECT_EQ(events.front(), "tick(...)");
  irq.set(0x1C, {nullptr, nullptr});  // a null handler: returns at once
  EXPECT_FALSE(irq.timer_hooked());
  advance(1000);
  irq.poll(now);
  EXPECT_EQ(events.size(), 1092u);
  EXPECT_EQ(irq.ms_until_tick(fake_now), -1);
}

// --- The session's polling points and ports --------------------------------------------------

class KeyboardBackend final : public Backend {
 public:
  std::function<void(KeyQueue&)> on_pump;
  std::vector<unsigned> tones;
  void present(const Screen&, const MouseDriver&) override {}
  void pump(Input input, int) override {
    if (on_pump) on_pump(input.keys);
    on_pump = nullptr;
  }
  void close() override {}
  bool shows_drawing() const override { return true; }
  void tone(unsigned hz) override { tones.push_back(hz); }
};

std::vector<int> seen;
void record_port() { seen.push_back(interrupts().port().data()); }

TEST(SessionInterrupts, PressesAndReleasesOfTheBackendReachTheHandlerAtAPoll) {
  Session s;
  auto backend = std::make_unique<KeyboardBackend>();
  KeyboardBackend* b = backend.get();
  s.open(std::move(backend), Settings{});
  seen.clear();
  const Vector before = interrupts().get(9);
  interrupts().set(9, {record_port, nullptr});
  b->on_pump = [](KeyQueue& q) {
    q.press(0x1E);
    q.push('a');
    q.release(0x1E);
    q.press(0x48);
    q.push(0);
    q.push(72);
  };
  EXPECT_TRUE(s.kbhit());
  EXPECT_EQ(seen, (std::vector<int>{0x1E, 0x9E, 0x48}));
  int first = 0, second = 0;
  ASSERT_TRUE(s.peek_key(&first, &second));
  EXPECT_EQ(first, 'a');
  EXPECT_EQ(s.getch(), 'a') << "peeking left the key waiting";
  ASSERT_TRUE(s.peek_key(&first, &second));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 72);
  EXPECT_EQ(s.getch(), 0);
  EXPECT_EQ(s.getch(), 72);
  interrupts().set(9, before);
  s.close();
}

TEST(SessionInterrupts, ThePortsDriveTheBackendsSpeakerAndTheRestReadFF) {
  Session s;
  auto backend = std::make_unique<KeyboardBackend>();
  KeyboardBackend* b = backend.get();
  s.open(std::move(backend), Settings{});
  s.out_port(0x43, 0xB6);
  s.out_port(0x42, 0x98);
  s.out_port(0x42, 0x0A);
  s.out_port(0x61, std::uint8_t(s.in_port(0x61) | 3));
  s.out_port(0x61, std::uint8_t(s.in_port(0x61) & 0xFC));
  s.sound(1000);
  s.out_port(0x20, 0x20);  // ignored
  s.sound(0);
  ASSERT_GE(b->tones.size(), 4u);
  EXPECT_EQ(b->tones[b->tones.size() - 4], 440u);
  EXPECT_EQ(b->tones[b->tones.size() - 3], 0u);
  EXPECT_EQ(b->tones[b->tones.size() - 2], 1000u);
  EXPECT_EQ(b->tones.back(), 0u);
  for (int port : {0x20, 0x21, 0x3C9, 0x378, 0x1F0, 0xFFFF}) EXPECT_EQ(s.in_port(port), 0xFF) << port;
  // The display's retrace comes and goes, so that waits for either end.
  const int a = s.in_port(0x3DA) & 8, c = s.in_port(0x3DA) & 8;
  EXPECT_NE(a, c);
  s.close();
}

// --- Programs of the era with their own handlers ---------------------------------------------

struct Probe {
  const char* path;
  const char* name;
};
const Probe probes[] = {{KEYBOARD_PROBE_C_PATH, "C"}, {KEYBOARD_PROBE_CPP_PATH, "C++"}};

// Runs the program as C and as C++ with the key script `keys`, doing `what`: each must end well
// and print `expected`.
void expect_probe(const std::string& keys, const char* what, const std::string& expected) {
  for (const Probe& p : probes) {
    const auto r = wirekit::test::run(
        p.path, {{"WIREKIT_SURFACE", "headless"}, {"WIREKIT_KEYS", keys}}, "", what);
    EXPECT_EQ(r.status, 0) << p.name << " " << what << ": " << r.err;
    EXPECT_EQ(r.out, expected) << p.name << " " << what;
  }
}

// A keyboard handler on vector 9 sees each key go down and come up, with the script's counts
// as delays between; the keys reach the BIOS's buffer as well, for bioskey after it.
TEST(EraHandlers, AKeyboardHandlerSeesPressAndReleaseScanCodes) {
  expect_probe("a,2,up,'1',A,f12,esc", "handler",
               "codes 1e@0 9e@0 48@3 c8@3 02@4 82@4 1e@5 9e@5 58@6 d8@6 01@7 81@7\n"
               "keys 1e61 4800 0231 1e41 8600 011b\n");
}

TEST(EraHandlers, TimerHandlersCountTicksThroughDelaysAndSleep) {
  // 20 delays of 55 ms are 1.1 s: 20 ticks; sleep(1) 18 more; none once restored.
  expect_probe("", "timer", "delays 20 20\nsleep 38 38\nrestored 0\n");
}

TEST(EraHandlers, AProgramReadingTheKeyboardPortItselfSeesTheScriptsKeys) {
  // Three reads of the count, two of x going down and up, then Esc.
  expect_probe("3,x,esc", "port", "port 01 after 5\n");
}

TEST(EraHandlers, BioskeyGivesTheWordOfEveryKeyAndPeeksWithoutTaking) {
  expect_probe("a,Z,'7',' ',enter,tab,backspace,up,pgdn,f1,f10,f11,del,esc", "bios",
               "1e61 2c5a 0837 3920 1c0d 0f09 0e08 4800 5100 3b00 4400 8500 5300 011b \n"
               "shift 0\n");
}

// The same BIOS through int86: interrupt 0x16's functions 1, 0 and 2, and 0x1A's clock.
TEST(EraHandlers, TheBiosKeyboardAndClockAnswerInt86) {
  expect_probe("2,q,right,esc", "int16",
               "waiting 1071 after 2\n1071 4d00 011b \nshift 0 carry 0\nclock ok\n");
}

}  // namespace
