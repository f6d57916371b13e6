#pragma once
// The numbers the tower generator draws from: the stage's settings, with the template
// lists reduced to their sizes and presence.

namespace bh {

struct TowerSettings {
  int Length = 0;  ///< rows; 0 = endless
  bool delimit = false;
  int confusion = 3;
  int groundConfusion = 2;
  int airConfusion = 2;
  bool isBoss = false;

  int tileCount = 1;
  bool hasRightWall = false;
  bool hasLeftWall = false;
  bool hasGoal = true;
  bool hasBackTiles = false;

  int objectVol = 0;
  int objectCount = 0;
  int enemyVol = 0;  ///< 0 … 12
  int groundEnemyCount = 0;
  int bigEnemyCount = 0;
  int airEnemyCount = 0;
  int trapVol = 0;  ///< 0 … 12
  int groundTrapCount = 0;
  int airTrapCount = 0;
  bool hasGroundSpread = false;
  bool hasRightSpread = false;
  bool hasLeftSpread = false;
  int itemVol = 0;
  bool hasCoin = true;
  bool hasGem = true;
  bool hasBarrier = true;
  bool hasStar = true;
  bool hasMagnet = false;
};

}  // namespace bh
