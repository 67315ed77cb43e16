/*
 * Places pickups, pays the player for touching them and puts a car that enters the sea back on
 * land. One spot number drawn at start is kept until the delayed Spawn, which uses it for the
 * coins and derives the diamonds' spot from it. Payouts go through the scene's TCoin, and each
 * pickup destroys itself after its first touch.
 */
#include "world/Pickups.h"

#include <algorithm>

#include "core/TCoin.h"
#include "core/TextPrice.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"

namespace kb {

// [SECTION] SpawnReward
int SpawnReward::spotCount() const { return static_cast<int>(std::min(SpawnPoints.size(), SpawnPoints2.size())); }

// With 5 shared spots a draw of 3 gives 2, and a draw of 0 wraps to 4. With one spot both land on
// 0; with none the result is -1, so Spawn checks the count first.
int SpawnReward::diamondSpot() const { return SpawnNum > 0 ? SpawnNum - 1 : spotCount() - 1; }

void SpawnReward::start() {
  // The upper bound stays at least 1 when the lists share no spot; Spawn then finds a count of 0
  // and places nothing.
  SpawnNum = engine().random().Range(0, std::max(1, spotCount()));
  Invoke("Spawn", 1.0f);
}

void SpawnReward::Spawn() {
  const int n = spotCount();
  if (n == 0 || SpawnNum < 0 || SpawnNum >= n) return;
  Scene& s = gameObject().scene();
  Resources& res = engine().resources();
  const size_t coins = static_cast<size_t>(SpawnNum), gems = static_cast<size_t>(diamondSpot());
  for (const std::vector<GameObject*>* list : {&SpawnPoints, &SpawnPoints2}) {
    if (GameObject* p = (*list)[coins]) res.instantiate(s, "Money", p);
    if (GameObject* p = (*list)[gems]) res.instantiate(s, "Diamond", p);
  }
}

// [SECTION] GetReward
void GetReward::start() {
  if (!PriceTXT) PriceTXT = gameObject().scene().findObjectOfType<TCoin>();
}

void GetReward::update() {
  Transform& t = gameObject().transform;
  // Multiplying on the right turns about the object's own Y axis; at 90 degrees a second a 0.02 s
  // frame adds 1.8 degrees.
  t.localRotation = t.localRotation * glm::angleAxis(glm::radians(spinSpeed * engine().time().deltaTime), Vec3(0, 1, 0));
}

void GetReward::onTriggerEnter(Collider& other) {
  if (collected_) return;
  collected_ = true;
  // a touch in the physics step right after the pickup appeared comes before its start
  if (!PriceTXT) PriceTXT = gameObject().scene().findObjectOfType<TCoin>();
  TextPrice* sound = gameObject().scene().findObjectOfType<TextPrice>();
  if (other.tag() == "Player" && PriceTXT) {
    if (Gem) {
      PriceTXT->earn(Currency::Gems, 1);
      if (sound) sound->PlaySound(2);
    } else {
      PriceTXT->earn(Currency::Coins, kCoins);
      if (sound) sound->PlaySound(1);
    }
  }
  if (PriceTXT) PriceTXT->RefreshData();
  gameObject().scene().destroy(gameObject());
}

// [SECTION] Sea
void Sea::onTriggerEnter(Collider& other) {
  if (other.tag() != "Player" || !_spawnPos) return;
  // The collider may sit on a child of the car, so the search climbs the parents.
  auto* car = other.gameObject().GetComponentInParent<VehicleController>();
  if (!car) return;
  // held while it moves, so it arrives standing: no speed is carried out of the water
  car->setKinematic(true);
  car->placeAt(_spawnPos->transform.position(), _spawnPos->transform.rotation());
  car->setKinematic(false);
}

}  // namespace kb
