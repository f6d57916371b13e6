#pragma once
// `brindlehop preview --scene NAME [--seed N] [--rows N] --out FILE.png`: the generated stage of
// a scene as a picture, bottom at the bottom: a tower of ledges, a maze, a battle tower, or a
// hand-laid stage.
#include <string>

namespace bh {

class BattleTowerCreate;
class GameObject;
class MakeMaze;
class TowerRecorder;

/// Draws a recorded tower to a PNG file; false (and an error logged) when it cannot be written.
bool WriteTowerPicture(const TowerRecorder& tower, const std::string& file);
/// Draws a built maze (its blocks, coins and chest as they stand) to a PNG file, 20 pixels a cell.
bool WriteMazePicture(const MakeMaze& maze, const std::string& file);
/// Draws the floors of a battle tower (slabs, walls, gates, enemies) to a PNG file.
bool WriteBattleTowerPicture(const BattleTowerCreate& tower, const std::string& file);
/// Draws a hand-laid stage (every box collider below its root: ground, pieces, items, goal).
bool WriteStagePicture(const GameObject& root, const std::string& file);
/// Registers the "preview" command.
void RegisterPreviewCommand();

}  // namespace bh
