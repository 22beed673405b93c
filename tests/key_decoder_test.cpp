// The one decoder of keyboard bytes: escape sequences, DEL, CR and LF, a lone Esc, and
// sequences cut anywhere between two reads; and the reader, idle while a key waits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "surface/devices/keys.h"
#include "surface/devices/key_decoder.h"
#include "surface/devices/key_reader.h"

namespace {

using wirekit::surface::KeyDecoder;
using wirekit::surface::KeyQueue;
using wirekit::surface::KeyReader;

std::vector<int> drain(KeyQueue& q) {
  std::vector<int> out;
  while (!q.ended() && q.waiting()) out.push_back(q.take());
  return out;
}

std::span<const unsigned char> bytes(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

// Fed in `parts`, then no more bytes come (so what waits is flushed).
std::vector<int> decode(const std::vector<std::string>& parts) {
  KeyDecoder d;
  KeyQueue q;
  for (const auto& p : parts) d.feed(bytes(p), q);
  d.flush(q);
  return drain(q);
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<int> codes;
};

const Case cases[] = {
    {"letters", "aZ1 ", {'a', 'Z', '1', ' '}},
    {"CR", "\r", {13}},
    {"LF", "\n", {13}},
    {"DEL", "\x7f", {8}},
    {"BS", "\x08", {8}},
    {"tab", "\t", {9}},
    {"Ctrl-A", "\x01", {1}},
    {"NUL and a scan code, as written", std::string("\0H", 2), {0, 'H'}},
    {"past ASCII", "\xc3\xa9x", {'x'}},
    {"lone Esc", "\x1b", {27}},
    {"Esc Esc", "\x1b\x1b", {27, 27}},
    {"Alt-x", "\x1bx", {27, 'x'}},
    {"up", "\x1b[A", {0, 72}},
    {"down", "\x1b[B", {0, 80}},
    {"right", "\x1b[C", {0, 77}},
    {"left", "\x1b[D", {0, 75}},
    {"up, application mode", "\x1bOA", {0, 72}},
    {"Ctrl-up", "\x1b[1;5A", {0, 72}},
    {"home", "\x1b[H", {0, 71}},
    {"end", "\x1b[F", {0, 79}},
    {"home VT220", "\x1b[1~", {0, 71}},
    {"home rxvt", "\x1b[7~", {0, 71}},
    {"end VT220", "\x1b[4~", {0, 79}},
    {"end rxvt", "\x1b[8~", {0, 79}},
    {"insert", "\x1b[2~", {0, 82}},
    {"delete", "\x1b[3~", {0, 83}},
    {"page up", "\x1b[5~", {0, 73}},
    {"page down", "\x1b[6~", {0, 81}},
    {"shift-tab", "\x1b[Z", {0, 15}},
    {"F1", "\x1bOP", {0, 59}},
    {"F4", "\x1bOS", {0, 62}},
    {"F1 rxvt", "\x1b[11~", {0, 59}},
    {"F5", "\x1b[15~", {0, 63}},
    {"F6", "\x1b[17~", {0, 64}},
    {"F10", "\x1b[21~", {0, 68}},
    {"F11", "\x1b[23~", {0, 133}},
    {"F12", "\x1b[24~", {0, 134}},
    {"F1 Linux console", "\x1b[[A", {0, 59}},
    {"F5 Linux console", "\x1b[[E", {0, 63}},
    {"keypad Enter", "\x1bOM", {13}},
    {"unknown sequence", "\x1b[99~x", {'x'}},
    {"huge parameter", "\x1b[99999999999999~y", {'y'}},
    {"keys after keys", "a\x1b[Ab\r", {'a', 0, 72, 'b', 13}},
    {"cut short by Esc", "\x1b[\x1b[B", {0, 80}},
    {"Esc, then [ alone", "\x1b[", {27, '['}},
};

TEST(KeyDecoder, SequencesGiveConsoleCodes) {
  for (const Case& c : cases) EXPECT_EQ(decode({c.bytes}), c.codes) << c.name;
}

// A sequence split across reads at any point decodes as if read whole, and nothing of it comes
// out before its end has arrived.
TEST(KeyDecoder, SequencesSplitAcrossReadsAnywhere) {
  for (const Case& c : cases) {
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      EXPECT_EQ(decode({c.bytes.substr(0, cut), c.bytes.substr(cut)}), c.codes)
          << c.name << " cut at " << cut;
    }
  }
  KeyDecoder d;
  KeyQueue q;
  d.feed(bytes("\x1b["), q);
  EXPECT_TRUE(d.pending());
  EXPECT_FALSE(q.waiting());
  d.feed(bytes("5"), q);
  EXPECT_FALSE(q.waiting());
  d.feed(bytes("~"), q);
  EXPECT_FALSE(d.pending());
  EXPECT_EQ(drain(q), (std::vector<int>{0, 73}));
}

TEST(KeyDecoder, AnEndlessSequenceIsDroppedNotHeld) {
  KeyDecoder d;
  KeyQueue q;
  d.feed(bytes("\x1b["), q);
  for (int i = 0; i < 1000; ++i) d.feed(bytes("1;"), q);
  EXPECT_TRUE(q.waiting()) << "the bytes past the longest sequence come out as typed";
  d.feed(bytes("~q"), q);
  d.flush(q);
  const auto codes = drain(q);
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.back(), 'q');
  for (int c : codes) EXPECT_TRUE(c == '1' || c == ';' || c == '~' || c == 'q') << c;
}

// Polling without taking keys reads nothing more while a key waits: the queue holds what one
// read brought, the rest stays in the pipe, and taking the keys lets reading go on.
TEST(KeyReader, NothingIsReadWhileAKeyWaits) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string typed(8192, 'a');
  ASSERT_EQ(write(fds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  KeyReader reader(fds[0]);
  KeyQueue q;
  for (int i = 0; i < 100; ++i) reader.read(q, 0);
  const std::size_t first = drain(q).size();
  EXPECT_GT(first, 0u);
  EXPECT_LE(first, 256u) << "read on while keys waited";
  std::size_t total = first;
  while (total < typed.size()) {
    ASSERT_EQ(reader.read(q, 0), KeyReader::Result::read);
    const std::size_t n = drain(q).size();
    ASSERT_GT(n, 0u) << "the rest of the input was lost";
    total += n;
  }
  EXPECT_EQ(total, typed.size());
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
