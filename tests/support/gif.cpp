// Animated GIFs read back with giflib and composed frame by frame.
#include "tests/support/gif.h"

#include <gif_lib.h>

#include <algorithm>

namespace wirekit::test {

bool read_gif(const std::filesystem::path& path, Animation* animation, std::string* error) {
  int code = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
  if (gif == nullptr) {
    *error = GifErrorString(code);
    return false;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    *error = GifErrorString(gif->Error);
    DGifCloseFile(gif, &code);
    return false;
  }
  Animation a;
  a.width = gif->SWidth;
  a.height = gif->SHeight;
  surface::Image canvas{a.width, a.height,
                        std::vector<std::uint8_t>(static_cast<std::size_t>(a.width) * a.height * 3)};
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    if (image.ImageDesc.ColorMap) ++a.local_tables;
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int cx = d.Left + x, cy = d.Top + y;
        if (cx >= a.width || cy >= a.height || map == nullptr) continue;
        const GifColorType c = map->Colors[image.RasterBits[y * d.Width + x] % map->ColorCount];
        const std::size_t at = (static_cast<std::size_t>(cy) * a.width + cx) * 3;
        canvas.rgb[at] = c.Red;
        canvas.rgb[at + 1] = c.Green;
        canvas.rgb[at + 2] = c.Blue;
      }
    GraphicsControlBlock gcb{};
    a.delays_cs.push_back(DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK ? gcb.DelayTime : 0);
    a.frames.push_back(canvas);
  }
  DGifCloseFile(gif, &code);
  *animation = std::move(a);
  return true;
}

}  // namespace wirekit::test
