#pragma once
// `brindlehop preview --scene NAME [--seed N] [--rows N] --out FILE.png`: the generated tower of
// a scene as a picture, bottom row at the bottom.
#include <string>

namespace bh {

class TowerRecorder;

/// Draws a recorded tower to a PNG file; false (and an error logged) when it cannot be written.
bool WriteTowerPicture(const TowerRecorder& tower, const std::string& file);
/// Registers the "preview" command.
void RegisterPreviewCommand();

}  // namespace bh
