#pragma once
// Pickups and the sea. SpawnReward puts two coin bags ("Money") and two diamonds ("Diamond") on
// neighbouring spot numbers of its two spot lists a second after the scene starts; each pickup's
// GetReward pays the player's car once (300 coins or 1 gem) and disappears when anything touches
// it. Sea puts the player's car back at its return spot, standing still.
#include <memory>
#include <vector>

#include "platform/runtime/Collider.h"
#include "platform/runtime/Component.h"

namespace kb {

class TCoin;

class SpawnReward : public Component {
 public:
  std::vector<GameObject*> SpawnPoints;   // spots of the first list
  std::vector<GameObject*> SpawnPoints2;  // the parallel list
  int SpawnNum = 0;                       // the spot number drawn at start

  // Only spot numbers both lists hold are drawn; the diamonds take the spot before the coins,
  // the last one when the coins are on the first.
  int spotCount() const;
  int diamondSpot() const;
  void Spawn();
  void start() override;
};

class GetReward : public Component {
 public:
  static constexpr int kCoins = 300;
  bool Gem = false;                       // a diamond (1 gem) or a coin bag (300 coins)
  TCoin* PriceTXT = nullptr;              // the scene's wallet, found at start
  float spinSpeed = 90;                   // degrees per second about the vertical

  bool collected() const { return collected_; }
  void start() override;
  void update() override;                 // spins
  void onTriggerEnter(Collider& other) override;

 private:
  bool collected_ = false;                // the first touch wins; a second collider of the same step finds it taken
};

class Sea : public Component {
 public:
  GameObject* _spawnPos = nullptr;        // where the car is put back
  void onTriggerEnter(Collider& other) override;
};

}  // namespace kb
