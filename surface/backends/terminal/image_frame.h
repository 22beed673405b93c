// The picture for terminals that show images: the kitty graphics protocol (PNG in base64
// chunks) and sixel (libsixel), each a pure encoder from an image to the bytes to send; and
// the reading of the terminal's answers to the queries that tell which one it speaks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "surface/snapshot/snapshot.h"

namespace wirekit::surface {

enum class ImageProtocol { none, kitty, sixel };

// What to send to learn what the terminal can do: the kitty graphics query, the cell size in
// pixels, then primary device attributes, which every terminal answers, so the answer to it
// marks the end of the answers.
std::string_view image_query();

struct TerminalAnswers {
  bool complete = false;  // the device attributes came: nothing more is coming
  bool kitty = false;     // the kitty query was answered OK
  bool sixel = false;     // the device attributes name sixel graphics (4)
  int cell_width = 0, cell_height = 0;  // pixels, 0 when not told
};
// Reads what the terminal has answered so far.
TerminalAnswers read_answers(std::string_view answers);
// The protocol to use from the answers: kitty first, as it scales and sends PNG.
ImageProtocol choose_protocol(const TerminalAnswers& answers);

// Inside tmux, an escape sequence reaches the outer terminal only wrapped in tmux's
// passthrough (with allow-passthrough on).
std::string for_tmux(std::string_view sequence);

// The picture as kitty graphics at the cursor, over `columns` x `rows` cells (the terminal
// scales it), as image `id`; the image shown before (`previous_id`, 0 for none) is deleted
// after, so the picture is replaced without a blank between.
std::string kitty_picture(const Image& picture, int columns, int rows, int id, int previous_id);
// Deletes every image this program placed (at the end of the run).
std::string kitty_clear();

// The picture scaled to fit `width` x `height` pixels with its aspect kept (a whole factor when
// it fits, else the nearest pixel, so that no colour is made up), as a sixel image at the top
// left. Empty when libsixel fails.
std::string sixel_picture(const Image& picture, int width, int height);

// `bytes` in base64.
std::string base64(std::string_view bytes);
// The picture scaled by nearest pixel into `width` x `height` (at least 1 x 1).
Image scaled_to(const Image& picture, int width, int height);

}  // namespace wirekit::surface
