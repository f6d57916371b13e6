/*
 * Turns JSON descriptions of sprites, sounds and story pictures into PNG and WAV files. Run hands
 * each description to its book, gets finished canvases or samples back, and writes them while
 * collecting the names and paths it wrote. Those sets tell the prune helpers what to keep, so
 * pruning has to follow writing. The optional contact sheet is drawn last from the same sprites.
 * Helpers report a failed write by throwing, and Run turns a std::exception into the error text of
 * its result.
 */
#include "ArtGenerator.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "SoundBook.h"
#include "SpriteBook.h"
#include "StoryBook.h"
#include "platform/core/ContentError.h"
#include "platform/core/ContentStore.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/services/FileSystem.h"

namespace bh::artgen {

namespace fs = std::filesystem;

namespace {

// Saves to a .tmp file beside the target and then renames it, so a failed save leaves the old
// picture in place. Being in the same folder keeps the rename within one file system.
void WritePng(const Canvas& cv, const fs::path& file) {
  std::vector<std::uint8_t> rgba = cv.ToRgba8();
  // The surface borrows these pixels without copying them, so rgba must outlive it. RGBA32 means
  // R, G, B, A in byte order on any machine, which matches ToRgba8.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), cv.width(), cv.height(), 32, cv.width() * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
  const fs::path tmp = file.string() + ".tmp";
  const int rc = IMG_SavePNG(s, tmp.c_str());
  // Freed before the result is tested, so the throw below does not leak it.
  SDL_FreeSurface(s);
  if (rc != 0) throw std::runtime_error("cannot write " + tmp.string() + ": " + IMG_GetError());
  std::error_code ec;
  fs::rename(tmp, file, ec);
  if (ec) throw std::runtime_error("cannot replace " + file.string() + ": " + ec.message());
}

// Every sprite in a grid, scaled down to fit a cell, with its name under it.
Canvas ContactSheet(const std::vector<RenderedSprite>& sprites, TextRasterizer& text) {
  constexpr int CELL = 96, LABEL = 14, COLS = 12;
  // Rounds up: 25 sprites give (25 + 11) / 12 = 3 rows, 24 give 2. With no sprites the sheet is
  // still one row high.
  const int rows = static_cast<int>((sprites.size() + COLS - 1) / COLS);
  Canvas sheet(COLS * CELL, std::max(1, rows) * (CELL + LABEL));
  // A checkerboard of 8-pixel squares, so transparent parts of a sprite can be told from grey
  // ones.
  sheet.Fill(RectSdf(0, 0, static_cast<float>(sheet.width()), static_cast<float>(sheet.height()), 0),
             [](float x, float y) {
               const bool dark = ((static_cast<int>(x) / 8) + (static_cast<int>(y) / 8)) % 2;
               return dark ? Rgba{0.55f, 0.58f, 0.62f, 1} : Rgba{0.68f, 0.7f, 0.74f, 1};
             });
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const Canvas& sp = sprites[i].canvas;
    const int cx = static_cast<int>(i % COLS) * CELL, cy = static_cast<int>(i / COLS) * (CELL + LABEL);
    const int fit = CELL - 8;
    // Shrinks but never enlarges. A 176x44 sprite gets scale 88 / 176 = 0.5, becomes 88x22, and
    // sits 4 pixels from the left and 37 from the top of its cell.
    const float scale = std::min(1.0f, static_cast<float>(fit) / std::max(sp.width(), sp.height()));
    // At least one pixel each way, or a very thin sprite would vanish.
    const int w = std::max(1, static_cast<int>(sp.width() * scale)), h = std::max(1, static_cast<int>(sp.height() * scale));
    const int ox = cx + (CELL - w) / 2, oy = cy + (CELL - h) / 2;
    // Takes the nearest source pixel for each target pixel. The clamps stop a rounded-up division
    // from reading past the last row or column.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        sheet.Blend(ox + x, oy + y, sp.At(std::min(sp.width() - 1, static_cast<int>(x / scale)),
                                          std::min(sp.height() - 1, static_cast<int>(y / scale))), 1.0f);
    text.Draw(sheet, sprites[i].name, cx + CELL * 0.5f, cy + CELL + LABEL * 0.4f, 10, Rgba{0, 0, 0, 1}, nullptr, 0);
  }
  return sheet;
}

// Removes files of one extension that this run did not write (sprites dropped from the
// description), so nothing stale is picked up by name.
void Prune(const fs::path& dir, const std::string& ext, const std::set<std::string>& keep) {
  // With an error code, a folder that cannot be opened gives an empty loop instead of an
  // exception. The keep set holds names without extension.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const fs::path& p = entry.path();
    if (entry.is_regular_file() && p.extension() == ext && !keep.count(p.stem().string())) {
      fs::remove(p, ec);
      Log::Info("artgen: removed " + p.string() + " (no longer described)");
    }
  }
}

// The same below each top folder that resource paths use, through every subfolder.
void PruneTree(const fs::path& dir, const std::set<fs::path>& keep, const std::string& ext = ".wav") {
  std::error_code ec;
  // Collected first and removed after the walk, so folders do not change under the iterator.
  std::vector<fs::path> stale;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& p = it->path();
    // Paths are compared part by part as written, not resolved, so the keep set must be built from
    // the same output folder as dir.
    if (it->is_regular_file() && p.extension() == ext && !keep.count(p)) stale.push_back(p);
  }
  for (const fs::path& p : stale) {
    fs::remove(p, ec);
    Log::Info("artgen: removed " + p.string() + " (no longer described)");
  }
}

}  // namespace

ArtGeneratorResult ArtGenerator::Run(const ArtGeneratorOptions& o) {
  ArtGeneratorResult result;
  try {
    TextRasterizer text(o.fontFile);
    const auto spriteDesc = ReadJsonFile(o.spritesFile);
    const auto soundDesc = ReadJsonFile(o.soundsFile);
    std::vector<RenderedSprite> sprites = SpriteBook::Render(spriteDesc, o.spritesFile.string(), text);
    std::vector<RenderedSound> sounds = SoundBook::Render(soundDesc, o.soundsFile.string());
    std::vector<StoryPicture> pictures;
    if (!o.storiesFile.empty()) pictures = StoryBook::Render(ReadJsonFile(o.storiesFile), o.storiesFile.string(), text);

    const fs::path spriteDir = o.outDir / "sprites", soundDir = o.outDir / "sound";
    fs::create_directories(spriteDir);
    fs::create_directories(soundDir);
    std::set<std::string> spriteNames, soundNames, resourceTops;
    std::set<fs::path> resourceFiles;
    for (const RenderedSprite& s : sprites) {
      WritePng(s.canvas, spriteDir / (s.name + ".png"));
      spriteNames.insert(s.name);
    }
    for (const RenderedSound& s : sounds) {
      if (!WriteFileAtomic(soundDir / (s.name + ".wav"), EncodeWav(s)))
        throw std::runtime_error("cannot write " + (soundDir / (s.name + ".wav")).string());
      soundNames.insert(s.name);
      if (s.resource.empty()) continue;
      // The game may ask for a clip by its own path; the same sound is written there too.
      const fs::path file = o.outDir / (s.resource + ".wav");
      fs::create_directories(file.parent_path());
      if (!WriteFileAtomic(file, EncodeWav(s))) throw std::runtime_error("cannot write " + file.string());
      resourceFiles.insert(file);
      // "SE/Enemy/Boss/Punch" gives "SE". SoundBook refuses a resource without a folder, so there
      // is a slash to find.
      resourceTops.insert(s.resource.substr(0, s.resource.find('/')));
    }
    std::set<fs::path> pictureFiles;
    for (const StoryPicture& p : pictures) {
      const fs::path file = o.outDir / p.package / (p.name + ".png");
      fs::create_directories(file.parent_path());
      WritePng(p.canvas, file);
      pictureFiles.insert(file);
    }
    // Without a stories file the keep set is empty, and every .png left below storysprite is
    // removed.
    PruneTree(o.outDir / "storysprite", pictureFiles, ".png");
    Prune(spriteDir, ".png", spriteNames);
    Prune(soundDir, ".wav", soundNames);
    for (const std::string& top : resourceTops) PruneTree(o.outDir / top, resourceFiles);
    if (!o.sheetFile.empty()) {
      // A bare file name has no parent folder to create.
      if (o.sheetFile.has_parent_path()) fs::create_directories(o.sheetFile.parent_path());
      WritePng(ContactSheet(sprites, text), o.sheetFile);
    }
    // Set after the last step that can throw, so a failure leaves ok false and the counts at zero.
    result.ok = true;
    result.sprites = static_cast<int>(sprites.size());
    result.sounds = static_cast<int>(sounds.size());
    result.pictures = static_cast<int>(pictures.size());
  } catch (const std::exception& e) {
    result.error = e.what();
    Log::Error(std::string("artgen: ") + e.what());
  }
  return result;
}

}  // namespace bh::artgen
