// The picture for terminals that show images, decoded back: kitty's base64 PNG chunks and the
// sixel stream (through libsixel's decoder) give the picture sent; the terminal's answers to
// the queries choose the protocol.
#include <gtest/gtest.h>

#include <sixel/sixel.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "surface/backends/terminal/image_frame.h"
#include "surface/backends/terminal/terminal_pictures.h"
#include "surface/session/settings.h"
#include "tests/support/run.h"

namespace {

using namespace wirekit::surface;

Image test_picture(int w, int h) {
  Image image{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool lit = (x + y) % 3 == 0 || x == w - 1;
      image.rgb.insert(image.rgb.end(), {std::uint8_t(lit ? 255 : 0), std::uint8_t(x * 4),
                                         std::uint8_t(y % 2 ? 170 : 0)});
    }
  return image;
}

std::string unbase64(const std::string& text) {
  static const std::string digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::uint32_t v = 0;
  int bits = 0;
  for (const char c : text) {
    if (c == '=') break;
    v = (v << 6) | static_cast<std::uint32_t>(digits.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((v >> bits) & 0xff);
    }
  }
  return out;
}

TEST(ImageFrame, Base64OfTheStandardsVectors) {
  const std::map<std::string, std::string> cases = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xff", 2), "AP8="}};
  for (const auto& [in, out] : cases) EXPECT_EQ(base64(in), out);
}

struct KittyCommand {
  std::map<std::string, std::string> keys;
  std::string payload;
};

// The graphics commands of a stream: ESC _ G keys ; payload ESC backslash.
std::vector<KittyCommand> kitty_commands(const std::string& stream) {
  std::vector<KittyCommand> commands;
  for (std::size_t at = stream.find("\x1b_G"); at != std::string::npos;
       at = stream.find("\x1b_G", at + 1)) {
    const std::size_t end = stream.find("\x1b\\", at);
    const std::string body = stream.substr(at + 3, end - at - 3);
    const std::size_t semicolon = body.find(';');
    KittyCommand c;
    const std::string keys = body.substr(0, semicolon);
    for (std::size_t k = 0; k < keys.size();) {
      const std::size_t comma = std::min(keys.find(',', k), keys.size());
      const std::string pair = keys.substr(k, comma - k);
      c.keys[pair.substr(0, pair.find('='))] = pair.substr(pair.find('=') + 1);
      k = comma + 1;
    }
    if (semicolon != std::string::npos) c.payload = body.substr(semicolon + 1);
    commands.push_back(c);
  }
  return commands;
}

TEST(ImageFrame, KittyChunksCarryThePictureAsPng) {
  const Image picture = test_picture(640, 480);
  const std::string stream = kitty_picture(picture, 80, 30, 2, 1);
  const auto commands = kitty_commands(stream);
  ASSERT_GE(commands.size(), 3u);  // a picture this size takes several chunks, then the delete
  const auto& first = commands.front();
  EXPECT_EQ(first.keys.at("a"), "T");
  EXPECT_EQ(first.keys.at("f"), "100");
  EXPECT_EQ(first.keys.at("i"), "2");
  EXPECT_EQ(first.keys.at("c"), "80");
  EXPECT_EQ(first.keys.at("r"), "30");
  std::string data;
  for (std::size_t i = 0; i + 1 < commands.size(); ++i) {
    EXPECT_LE(commands[i].payload.size(), 4096u);
    EXPECT_EQ(commands[i].keys.at("m"), i + 2 < commands.size() ? "1" : "0");
    data += commands[i].payload;
  }
  // The last command deletes the picture shown before, by its id.
  EXPECT_EQ(commands.back().keys.at("a"), "d");
  EXPECT_EQ(commands.back().keys.at("i"), "1");

  const auto dir = wirekit::test::fresh_dir("kitty_frame");
  std::ofstream(dir / "sent.png", std::ios::binary) << unbase64(data);
  Image sent;
  std::string error;
  ASSERT_TRUE(read_png(dir / "sent.png", &sent, &error)) << error;
  EXPECT_EQ(sent.width, 640);
  EXPECT_EQ(sent.rgb, picture.rgb);
}

// The sixel stream decoded by libsixel into RGB.
Image decode_sixel(const std::string& stream) {
  std::string body = stream.substr(stream.find("\x1bP"));
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int w = 0, h = 0, colours = 0;
  sixel_allocator_t* allocator = nullptr;
  EXPECT_TRUE(SIXEL_SUCCEEDED(sixel_allocator_new(&allocator, nullptr, nullptr, nullptr, nullptr)));
  const SIXELSTATUS status =
      sixel_decode_raw(reinterpret_cast<unsigned char*>(body.data()), static_cast<int>(body.size()),
                       &pixels, &w, &h, &palette, &colours, allocator);
  EXPECT_TRUE(SIXEL_SUCCEEDED(status));
  Image image{w, h, {}};
  for (int i = 0; i < w * h; ++i) {
    const unsigned char* c = palette + pixels[i] * 3;
    image.rgb.insert(image.rgb.end(), {c[0], c[1], c[2]});
  }
  sixel_allocator_free(allocator, pixels);
  sixel_allocator_free(allocator, palette);
  sixel_allocator_unref(allocator);
  return image;
}

// Sixel gives colours in percent: each channel comes back within the rounding of that.
void expect_same_picture(const Image& shown, const Image& want) {
  ASSERT_EQ(shown.rgb.size(), want.rgb.size());
  for (std::size_t i = 0; i < want.rgb.size(); ++i)
    ASSERT_NEAR(shown.rgb[i], want.rgb[i], 2) << "byte " << i << " of pixel " << i / 3;
}

TEST(ImageFrame, SixelIsThePictureAtAWholeFactorWhenOneFits) {
  const Image picture = test_picture(64, 48);
  const Image shown = decode_sixel(sixel_picture(picture, 200, 150));  // room for three times
  ASSERT_EQ(shown.width, 192);
  ASSERT_EQ(shown.height, 144);
  expect_same_picture(shown, scaled_to(picture, 192, 144));
  // Smaller than the picture: as large as fits with the aspect kept, every colour one of its own.
  const Image small = decode_sixel(sixel_picture(picture, 40, 100));
  EXPECT_EQ(small.width, 40);
  EXPECT_EQ(small.height, 30);
  expect_same_picture(small, scaled_to(picture, 40, 30));
}

TEST(ImageFrame, TheTerminalsAnswersChooseTheProtocol) {
  struct Case {
    const char* answers;
    bool complete;
    ImageProtocol chosen;
    int cell_w, cell_h;
  };
  const Case cases[] = {
      {"\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c", true, ImageProtocol::kitty, 10, 20},
      {"\x1b[6;16;8t\x1b[?63;1;2;4;6;9;15;22c", true, ImageProtocol::sixel, 8, 16},  // xterm vt340
      {"\x1b[?1;2c", true, ImageProtocol::none, 0, 0},  // a VT100: no pictures
      {"\x1b[?4;6c", true, ImageProtocol::none, 0, 0},  // 4 as the class, not an attribute
      {"\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;22c", true, ImageProtocol::none, 0, 0},
      {"\x1b[6;16;8t", false, ImageProtocol::none, 8, 16},  // still waiting for the rest
      {"", false, ImageProtocol::none, 0, 0},
  };
  for (const Case& c : cases) {
    const TerminalAnswers a = read_answers(c.answers);
    EXPECT_EQ(a.complete, c.complete) << c.answers;
    EXPECT_EQ(choose_protocol(a), c.chosen) << c.answers;
    EXPECT_EQ(a.cell_width, c.cell_w) << c.answers;
    EXPECT_EQ(a.cell_height, c.cell_h) << c.answers;
  }
}

TEST(ImageFrame, TheSettingForcesOrRefusesPictures) {
  const std::map<std::string, TerminalGraphics> cases = {
      {"", TerminalGraphics::ask}, {"Kitty", TerminalGraphics::kitty},
      {"SIXEL", TerminalGraphics::sixel}, {"off", TerminalGraphics::off},
      {"iterm", TerminalGraphics::ask}};
  for (const auto& [text, want] : cases) {
    const Settings s = read_settings([&](const char* name) -> const char* {
      return std::string_view(name) == "WIREKIT_TERMINAL_GRAPHICS" ? text.c_str() : nullptr;
    });
    EXPECT_EQ(s.terminal_graphics, want) << text;
    EXPECT_EQ(s.warnings.size(), text == "iterm" ? 1u : 0u) << text;
  }
}

TEST(ImageFrame, TmuxPassesWrappedSequencesOn) {
  EXPECT_EQ(for_tmux("\x1b_Ga=d\x1b\\"), "\x1bPtmux;\x1b\x1b_Ga=d\x1b\x1b\\\x1b\\");
}

// A terminal on two pipes: what the backend writes, and what the terminal answers.
struct FakeTerminal {
  int to_terminal[2], from_terminal[2];
  FakeTerminal() {
    EXPECT_EQ(pipe(to_terminal), 0);
    EXPECT_EQ(pipe(from_terminal), 0);
  }
  ~FakeTerminal() {
    for (int fd : {to_terminal[0], to_terminal[1], from_terminal[0], from_terminal[1]}) close(fd);
  }
  std::string sent() {
    char buf[512];
    const ssize_t n = read(to_terminal[0], buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
  }
};

TEST(TerminalQuery, AnAnsweringTerminalIsReadToTheEndOfItsAnswers) {
  FakeTerminal t;
  std::thread terminal([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string answer = "\x1b[6;16;8t\x1b[?63;1;2;4;22c";
    EXPECT_EQ(write(t.from_terminal[1], answer.data(), answer.size()),
              static_cast<ssize_t>(answer.size()));
  });
  const TerminalAnswers a = ask_terminal(t.from_terminal[0], t.to_terminal[1], false, 2000);
  terminal.join();
  EXPECT_TRUE(a.complete);
  EXPECT_EQ(choose_protocol(a), ImageProtocol::sixel);
  EXPECT_EQ(a.cell_height, 16);
  EXPECT_EQ(t.sent(), std::string(image_query()));
}

TEST(TerminalQuery, ASilentTerminalMeansHalfBlocksAfterAShortWait) {
  FakeTerminal t;
  const auto start = std::chrono::steady_clock::now();
  const TerminalAnswers a = ask_terminal(t.from_terminal[0], t.to_terminal[1], false, 150);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(a.complete);
  EXPECT_EQ(choose_protocol(a), ImageProtocol::none);
  EXPECT_LT(waited, std::chrono::seconds(2));
}

TEST(TerminalQuery, InsideTmuxTheKittyQueryGoesThroughAndTheAttributesAreTmuxs) {
  FakeTerminal t;
  const std::string answer = "\x1b[?1;2c";
  ASSERT_EQ(write(t.from_terminal[1], answer.data(), answer.size()),
            static_cast<ssize_t>(answer.size()));
  ask_terminal(t.from_terminal[0], t.to_terminal[1], true, 500);
  const std::string sent = t.sent();
  EXPECT_EQ(sent.rfind("\x1bPtmux;", 0), 0u) << sent;
  EXPECT_EQ(sent.substr(sent.size() - 3), "\x1b[c");
}

TEST(TerminalPictures, EachFrameOnceSizedToTheTerminal) {
  const Image picture = test_picture(640, 480);
  TerminalPictures kitty(ImageProtocol::kitty, false, 10, 20);
  const std::string first = kitty.show(picture, 100, 40, 0, 0);
  const auto commands = kitty_commands(first);
  ASSERT_FALSE(commands.empty());
  // 1000 x 800 pixels of cells: the picture is 1000 x 750, 100 columns and 37 rows.
  EXPECT_EQ(commands.front().keys.at("c"), "100");
  EXPECT_EQ(commands.front().keys.at("r"), "37");
  EXPECT_EQ(kitty.show(picture, 100, 40, 0, 0), "");  // unchanged: nothing sent
  kitty.invalidate();
  const auto again = kitty_commands(kitty.show(picture, 100, 40, 0, 0));
  EXPECT_EQ(again.front().keys.at("i"), "2");  // the other id, the first deleted after
  EXPECT_EQ(again.back().keys.at("a"), "d");
  EXPECT_EQ(again.back().keys.at("i"), "1");
  EXPECT_EQ(kitty.clear(), kitty_clear());

  TerminalPictures sixel(ImageProtocol::sixel, false, 0, 0);
  // 80 x 25 cells of 8 x 16 pixels, a row kept free: 640 x 384 at most, so 512 x 384.
  const Image shown = decode_sixel(sixel.show(picture, 80, 25, 640, 400));
  EXPECT_EQ(shown.width, 512);
  EXPECT_EQ(shown.height, 384);
  EXPECT_EQ(sixel.clear(), "");
  TerminalPictures none(ImageProtocol::none, false, 0, 0);
  EXPECT_EQ(none.show(picture, 80, 25, 0, 0), "");
}

}  // namespace
