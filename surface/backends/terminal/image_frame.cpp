// Pictures for terminals that show images: kitty graphics (libpng, base64 chunks) and sixel
// (libsixel), and the answers to the queries that choose between them.
#include "surface/backends/terminal/image_frame.h"

#include <sixel/sixel.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <vector>


namespace wirekit::surface {

std::string_view image_query() {
  return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"  // kitty: a one-pixel image, not kept
         "\x1b[16t"                                     // the cell size in pixels
         "\x1b[c";                                      // primary device attributes
}

namespace {

// The numbers of a CSI sequence's parameters, "62;4;22" -> {62, 4, 22}.
std::vector<int> parameters(std::string_view text) {
  std::vector<int> numbers;
  while (!text.empty()) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    numbers.push_back(ec == std::errc() ? n : -1);
    const std::size_t semicolon = text.find(';');
    if (semicolon == std::string_view::npos) break;
    text.remove_prefix(semicolon + 1);
  }
  return numbers;
}

}  // namespace

TerminalAnswers read_answers(std::string_view text) {
  TerminalAnswers a;
  if (text.find("\x1b_Gi=31;OK") != std::string_view::npos) a.kitty = true;
  // "\x1b[6;<height>;<width>t": the cell size.
  for (std::size_t at = text.find("\x1b[6;"); at != std::string_view::npos;
       at = text.find("\x1b[6;", at + 1)) {
    const std::size_t end = text.find('t', at);
    if (end == std::string_view::npos) break;
    const std::vector<int> p = parameters(text.substr(at + 4, end - at - 4));
    if (p.size() == 2 && p[0] > 0 && p[1] > 0) {
      a.cell_height = p[0];
      a.cell_width = p[1];
    }
  }
  // "\x1b[?<attributes>c": device attributes, 4 among them for sixel.
  const std::size_t da = text.find("\x1b[?");
  if (da != std::string_view::npos) {
    const std::size_t end = text.find('c', da);
    if (end != std::string_view::npos) {
      a.complete = true;
      const std::vector<int> p = parameters(text.substr(da + 3, end - da - 3));
      a.sixel = std::find(p.begin() + (p.empty() ? 0 : 1), p.end(), 4) != p.end();
    }
  }
  return a;
}

ImageProtocol choose_protocol(const TerminalAnswers& a) {
  if (a.kitty) return ImageProtocol::kitty;
  if (a.sixel) return ImageProtocol::sixel;
  return ImageProtocol::none;
}

std::string for_tmux(std::string_view sequence) {
  std::string out = "\x1bPtmux;";
  for (const char c : sequence) {
    if (c == '\x1b') out += '\x1b';  // every Esc inside is doubled
    out += c;
  }
  return out + "\x1b\\";
}

std::string base64(std::string_view bytes) {
  static constexpr char digits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 3; ++k)
      v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k)
      out += k <= n ? digits[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

std::string kitty_picture(const Image& picture, int columns, int rows, int id, int previous_id) {
  std::vector<std::uint8_t> png;
  std::string error;
  if (!encode_png(picture, &png, &error)) return {};
  const std::string data = base64({reinterpret_cast<const char*>(png.data()), png.size()});
  // Sent in chunks of 4096 bytes of base64, the largest the protocol takes; q=2 keeps the
  // terminal from answering, C=1 leaves the cursor where it was.
  constexpr std::size_t chunk = 4096;
  std::string out;
  for (std::size_t at = 0; at < data.size(); at += chunk) {
    const bool more = at + chunk < data.size();
    out += "\x1b_G";
    if (at == 0)
      out += "a=T,f=100,q=2,C=1,i=" + std::to_string(id) + ",c=" + std::to_string(columns) +
             ",r=" + std::to_string(rows) + ",";
    out += more ? "m=1;" : "m=0;";
    out.append(data, at, chunk);
    out += "\x1b\\";
  }
  if (previous_id > 0) out += "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(previous_id) + "\x1b\\";
  return out;
}

std::string kitty_clear() { return "\x1b_Ga=d,d=A,q=2\x1b\\"; }

Image scaled_to(const Image& picture, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  Image out{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
  if (picture.width <= 0 || picture.height <= 0) return out;
  for (int y = 0; y < height; ++y) {
    const int sy = static_cast<int>(std::int64_t{y} * picture.height / height);
    for (int x = 0; x < width; ++x) {
      const int sx = static_cast<int>(std::int64_t{x} * picture.width / width);
      std::copy_n(picture.rgb.begin() + (std::ptrdiff_t{sy} * picture.width + sx) * 3, 3,
                  out.rgb.begin() + (std::ptrdiff_t{y} * width + x) * 3);
    }
  }
  return out;
}

namespace {

// The size the picture takes in `width` x `height` with its aspect kept: a whole factor when
// one fits, else as large as fits.
std::pair<int, int> fitted_size(const Image& picture, int width, int height) {
  if (picture.width <= 0 || picture.height <= 0) return {1, 1};
  const int factor = std::min(width / picture.width, height / picture.height);
  if (factor >= 1) return {picture.width * factor, picture.height * factor};
  const double s = std::min(double(width) / picture.width, double(height) / picture.height);
  return {std::max(1, static_cast<int>(picture.width * s)),
          std::max(1, static_cast<int>(picture.height * s))};
}

int append_to_string(char* data, int size, void* out) {
  static_cast<std::string*>(out)->append(data, static_cast<std::size_t>(size));
  return size;
}

}  // namespace

std::string sixel_picture(const Image& picture, int width, int height) {
  const auto [w, h] = fitted_size(picture, width, height);
  const Image scaled = scaled_to(picture, w, h);
  // The picture's own colours as the sixel palette, each pixel an index into it.
  std::vector<std::array<std::uint8_t, 3>> colours;
  std::vector<unsigned char> indices(std::size_t(w) * h);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const std::array<std::uint8_t, 3> c{scaled.rgb[i * 3], scaled.rgb[i * 3 + 1],
                                        scaled.rgb[i * 3 + 2]};
    auto at = std::find(colours.begin(), colours.end(), c);
    if (at == colours.end()) {
      if (colours.size() == 256) return {};
      colours.push_back(c);
      at = colours.end() - 1;
    }
    indices[i] = static_cast<unsigned char>(at - colours.begin());
  }
  std::vector<unsigned char> palette;
  for (const auto& c : colours) palette.insert(palette.end(), c.begin(), c.end());
  std::string out;
  sixel_dither_t* dither = nullptr;
  sixel_output_t* output = nullptr;
  bool ok = SIXEL_SUCCEEDED(sixel_dither_new(&dither, static_cast<int>(colours.size()), nullptr));
  if (ok) {
    sixel_dither_set_palette(dither, palette.data());
    sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
    ok = SIXEL_SUCCEEDED(sixel_output_new(&output, append_to_string, &out, nullptr)) &&
         SIXEL_SUCCEEDED(sixel_encode(indices.data(), w, h, 8, dither, output));
  }
  if (output != nullptr) sixel_output_unref(output);
  if (dither != nullptr) sixel_dither_unref(dither);
  return ok ? out : std::string{};
}

}  // namespace wirekit::surface
