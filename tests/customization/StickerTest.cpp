// The car's sticker list in the real garage: the stored list and what a broken one does, the
// catalogue as the only source of sticker objects, the bill, a second pick before adding, and
// placement rays that land on the car's drawn surfaces.
#include "content/Texts.h"
#include "core/TextPrice.h"
#include "customization/stickers/BuySticker.h"
#include "customization/stickers/Move.h"
#include "customization/stickers/OrderManager.h"
#include "customization/stickers/Sticker.h"
#include "customization/stickers/StickerCatalogue.h"
#include "platform/graphics/Collect.h"
#include "platform/graphics/Decal.h"
#include "platform/physics/World.h"
#include "tests/garage/GarageRig.h"

namespace kb::testing {
namespace {

// The stored form of a sticker list. Writing and reading back must give equal records, and
// unreadable text must give no list at all, so a caller can tell it from an empty one.
TEST(StickerList, StoredTextRoundTripsAndBadTextIsTold) {
  // The rotation is normalised here because reading makes rotations unit; one of another length
  // would not come back equal.
  const std::vector<StickersSpecs> list{
      {"Sticker_Star", {-0.85f, 0.2f, 0.3f}, glm::normalize(Quat(0.7f, 0.01f, 0.7f, 0.0f)), {0.5f, 0.5f, 0.5f}, 1, stickers::kLayerBody},
      {"Sticker_No7", {0.1f, 0.6f, -1.25f}, Quat(1, 0, 0, 0), {0.3f, 0.3f, 0.3f}, 2, stickers::kLayerGlass}};
  const std::string text = stickerListJson(list);
  // A position of 0 means the text begins this way, which pins the field names and their order as
  // well as the content.
  EXPECT_EQ(text.find("{\"list\":[{\"_inCarSticker\":\"Sticker_Star\",\"_inCarStickerPos\":{\"x\":"), 0u) << text;
  // The layer is written as an object around its number. The fourth case below shows that a bare
  // number is accepted on reading too.
  EXPECT_NE(text.find("\"_stickerLayer\":{\"value\":256}"), std::string::npos) << text;
  // Exact equality, with no tolerance: the text must hold enough digits to restore each float as
  // it was.
  EXPECT_EQ(parseStickerList(text), list);

  struct Case {
    const char* text;
    std::optional<size_t> records;  // nullopt: unreadable
  };
  // Three outcomes are kept apart. Empty text is a readable list of none, an incomplete record is
  // dropped while the list stays readable, and broken JSON, a bare array or an object without
  // "list" is unreadable.
  const Case cases[] = {
      {"", 0},
      {"{\"list\":[]}", 0},
      {"{\"list\":[{\"_inCarSticker\":\"Sticker_Star\"}]}", 0},  // a record without its pose is left out
      {"{\"list\":[{\"_inCarSticker\":\"S\",\"_inCarStickerPos\":{\"x\":0,\"y\":0,\"z\":0},\"_inCarStickerRotation\":"
       "{\"x\":0,\"y\":0,\"z\":0,\"w\":2},\"_inCarStickerScale\":{\"x\":1,\"y\":1,\"z\":1},\"_stickerNum\":4,\"_stickerLayer\":512}]}",
       1},  // a bare layer number is read too, the rotation made unit
      {"{\"list\":", std::nullopt},
      {"[1,2,3]", std::nullopt},
      {"{\"stickers\":[]}", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parsed = parseStickerList(c.text);
    ASSERT_EQ(parsed.has_value(), c.records.has_value()) << c.text;
    if (parsed) {
      EXPECT_EQ(parsed->size(), *c.records) << c.text;
    }
  }
  // The rotation stored as (0, 0, 0, 2) has length 2, so w becomes 2 / 2 = 1. The index 3 points
  // at that case, so a case inserted before it would shift it.
  EXPECT_FLOAT_EQ(parseStickerList(cases[3].text)->front()._inCarStickerRotation.w, 1.0f);
}

// Fixture for the sticker shop on the real garage car. A pick puts a sticker under placement,
// adding turns it into a record and raises the bill, and buying charges the bill and writes the
// whole list. Tests that need a stored list write the preference first and then open the garage
// again, because the list is read when the car is put up.
class StickerTest : public GarageFixture {
 protected:
  // The key ends in the car's name, so each car has its own list. It is kept through Prefs, not
  // through SecurePrefs like the paint and the catalogue choices.
  static constexpr const char* kKey = "StickersNasim";
  // The garage has to stand before a car can be owned and selected, so the base goes first.
  void SetUp() override {
    GarageFixture::SetUp();
    ownAndSelect(1);
  }
  Sticker& stickers() { return *roster().SpawnedCar->GetComponentInChildren<Sticker>(true); }
  BuySticker& shop() { return *scene().findObjectOfType<BuySticker>(true); }
  GameObject& spawnPos() { return *stickers()._spawnPos; }
  // Gathers live stickers from both holders, those under _spawnPos first. Destroyed ones can still
  // be listed as children and are left out, as is anything without an OrderManager.
  std::vector<GameObject*> stickerObjects() {
    std::vector<GameObject*> out;
    for (GameObject* holder : {stickers()._spawnPos, stickers()._spawnedPos})
      for (GameObject* c : holder->children())
        if (!c->destroyed() && c->GetComponent<OrderManager>()) out.push_back(c);
    return out;
  }
  // A name that is not in the list gives the list's length, an index past the end, so tests pass
  // names from the catalogue.
  int index(const char* name) {
    const auto& n = stickers()._stickerNames;
    return static_cast<int>(std::find(n.begin(), n.end(), name) - n.begin());
  }
  // n catalogue stickers laid along both flanks of the car on show, where rays from the side meet
  // its body, numbered 1 to n in list order
  std::vector<StickersSpecs> storedList(int n) {
    GameObject& car = *roster().SpawnedCar;
    // Rays are laid out in the car's own space and cast in the world, while records are kept
    // relative to the spawn holder. These two matrices do the two conversions.
    const glm::mat4 carWorld = car.transform.localToWorld();
    const glm::mat4 toSpawn = glm::inverse(spawnPos().transform.localToWorld());
    const std::vector<std::string> names = stickers::builtinStickers().names();
    std::vector<StickersSpecs> list;
    // Some rays may miss the body, so up to four tries per sticker are allowed: at most 1000 for a
    // list of 250.
    for (int k = 0; static_cast<int>(list.size()) < n && k < 4 * n; ++k) {
      const float side = k % 2 ? 1.0f : -1.0f;
      // Spreads the spots from -1.5 to 1.5 along the car without randomness. For k = 1, 37 gives
      // -0.39; for k = 2, 74 gives 0.72; for k = 3, 111 % 101 = 10 gives -1.2.
      const float along = -1.5f + 3.0f * static_cast<float>((k * 37) % 101) / 100.0f;
      // The start is a point (w = 1) and moves with the car; the direction has w = 0, so the car's
      // position does not bend it. The ray starts 3 to one side and runs back towards the car.
      const WorldRay ray{Vec3(carWorld * glm::vec4(3.0f * side, 0.6f, along, 1.0f)), Vec3(carWorld * glm::vec4(-side, 0, 0, 0))};
      const auto hit = raycastRenderers(car, ray, 10.0f, static_cast<uint32_t>(stickers::kLayerBody));
      if (!hit) continue;
      StickersSpecs s;
      s._inCarSticker = names[static_cast<size_t>(k) % names.size()];
      s._inCarStickerPos = Vec3(toSpawn * glm::vec4(hit->hit.point, 1.0f));
      // Aligned to the surface normal in the world, then turned into the holder's space to match
      // the position above.
      s._inCarStickerRotation = glm::normalize(glm::quat_cast(glm::mat3(toSpawn)) * glm::quatLookAt(hit->hit.normal, Vec3(0, 1, 0)));
      s._inCarStickerScale = Vec3(0.3f);
      // The size is taken before the record is added, so numbers start at 1.
      s._stickerNum = static_cast<int32_t>(list.size()) + 1;
      s._stickerLayer = stickers::kLayerBody;
      list.push_back(s);
    }
    EXPECT_EQ(static_cast<int>(list.size()), n);
    // Passing the list through its text form lets a test compare it exactly with what the garage
    // loads.
    return *parseStickerList(stickerListJson(list));  // the figures as the store gives them back
  }
  // picks a sticker in the shop and waits for it to be under placement
  void pick(const char* name) {
    // The sticker is taken in hand by a delayed lookup after the spawn, so 0.7 s are run before
    // anyone may place or add it.
    shop().SpawnSticker(index(name));
    run(0.7f);
  }
  // the workshop's sticker button, as the player reaches it
  void openShop() {
    GameObject* workshop = scene().roots().front()->scene().find("/Canvas")->findChild("CustomShop");
    ASSERT_NE(workshop, nullptr);
    // The workshop is shown before its sticker button is pressed, and the press must report that
    // it was taken.
    workshop->SetActive(true);
    ASSERT_TRUE(workshop->findDeep("StickerBtn")->GetComponent<ui::Button>()->press());
  }
};

TEST_F(StickerTest, AnUnreadableListShowsNothingAndStaysUntilTheNextPurchase) {
  Prefs::SetString(kKey, "{\"list\":[{\"_inCarSticker\"");
  openGarage();
  // Loading counts as finished even when the text could not be read; the car simply has no
  // stickers.
  EXPECT_TRUE(stickers().loaded());
  EXPECT_EQ(stickers().stickerCount(), 0);
  EXPECT_EQ(stickers().i, 1) << "the next new sticker is number 1";
  EXPECT_TRUE(stickerObjects().empty());
  EXPECT_EQ(Prefs::GetString(kKey), "{\"list\":[{\"_inCarSticker\"") << "loading never writes the list";

  openShop();
  setCoins(1000);
  pick("Sticker_Star");
  shop().AddSticker();
  // The purchase writes the list in memory, which replaces the unreadable text with the one
  // sticker just bought.
  shop().BuyStickers();
  const auto stored = parseStickerList(Prefs::GetString(kKey));
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 1u);
  EXPECT_EQ(stored->front()._inCarSticker, "Sticker_Star");
}

TEST_F(StickerTest, OnlyTheCatalogueIsMadeFromAStoredList) {
  // a car template and a missing name between two catalogue stickers
  std::vector<StickersSpecs> list(4);
  const char* names[] = {"Sticker_Star", "Car1", "NoSuchSticker", "Sticker_Bolt"};
  for (int k = 0; k < 4; ++k) {
    list[static_cast<size_t>(k)]._inCarSticker = names[k];
    // The stored numbers 40 to 43 differ from the places in the list, so the check on Sticker_Bolt
    // can tell renumbering from reading: it must be 4, not 43, and not 2 for the second one shown.
    list[static_cast<size_t>(k)]._stickerNum = 40 + k;
    list[static_cast<size_t>(k)]._stickerLayer = stickers::kLayerBody;
  }
  Prefs::SetString(kKey, stickerListJson(list));
  openGarage();
  const auto made = stickerObjects();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0]->name, "Sticker_Star(Clone)");
  EXPECT_EQ(made[1]->name, "Sticker_Bolt(Clone)");
  EXPECT_EQ(made[1]->GetComponent<OrderManager>()->_stickerNum, 4) << "numbers follow the list, 1 to n";
  // Car1 is a real template that could be made by name, so this shows that a record's name is
  // checked against the sticker catalogue first.
  EXPECT_EQ(scene().find("Car1(Clone)"), roster().SpawnedCar) << "no second car was made from a sticker record";
  EXPECT_EQ(stickers().stickerCount(), 4) << "records that cannot be shown are kept for the next purchase";
  EXPECT_EQ(stickers().i, 5);
}

TEST_F(StickerTest, AListLongerThanTheCapShowsItsFirstAndAPurchaseKeepsTheRest) {
  // More records than the cap, so the loader has to leave some unshown while still remembering
  // them.
  const std::vector<StickersSpecs> list = storedList(250);
  const std::string text = stickerListJson(list);
  Prefs::SetString(kKey, text);
  openGarage();
  constexpr auto cap = static_cast<size_t>(Sticker::kMaxStickers);
  ASSERT_EQ(stickers().stickerCount(), Sticker::kMaxStickers);
  EXPECT_EQ(stickers()._stickerSpecs, std::vector<StickersSpecs>(list.begin(), list.begin() + cap));
  const auto made = stickerObjects();
  ASSERT_EQ(made.size(), cap);
  EXPECT_EQ(made.back()->GetComponent<OrderManager>()->_stickerNum, Sticker::kMaxStickers);
  EXPECT_EQ(stickers().i, Sticker::kMaxStickers + 1);
  // The first and the last shown are checked, so decals must be laid through to the end of the
  // capped list. Triangles mean that the decal found a surface; the projector is off again
  // afterwards.
  for (GameObject* o : {made.front(), made.back()}) {
    auto* decal = o->findChild("Decal")->GetComponent<DecalProjector>();
    EXPECT_GT(decal->triangles(), 0) << o->name << ": laid on the car";
    EXPECT_FALSE(decal->isOn());
  }
  EXPECT_EQ(Prefs::GetString(kKey), text) << "loading never writes the list";

  // a purchase with nothing changed stores the list as it was, the unseen records too
  openShop();
  setCoins(500);
  // Nothing is pending, so the bill is 0 and the text must come back character for character.
  shop().BuyStickers();
  EXPECT_EQ(wallet().getMoney(), 500);
  EXPECT_EQ(Prefs::GetString(kKey), text);

  // removing everything removes the unseen ones as well
  shop().DeleteAll();
  shop().BuyStickers();
  // Deleting everything stores an empty list instead of removing the key.
  EXPECT_EQ(Prefs::GetString(kKey), "{\"list\":[]}");
}

TEST_F(StickerTest, AFullCarTakesNoNewStickerAndIsChargedNothing) {
  Prefs::SetString(kKey, stickerListJson(storedList(Sticker::kMaxStickers)));
  openGarage();
  openShop();
  ASSERT_TRUE(stickers().full());
  setCoins(1000);
  // Checked as hidden first, so that its appearance after the pick is the pick's doing.
  EXPECT_FALSE(visible("/Canvas/StickerShop/StickerLimit"));
  pick("Sticker_Star");
  EXPECT_FALSE(stickers().placing()) << "no sticker in the hand";
  EXPECT_TRUE(visible("/Canvas/StickerShop/StickerLimit"));
  EXPECT_FALSE(visible("/Canvas/StickerShop/EditSticker")) << "the shop stays on the list";
  EXPECT_EQ(lastSound(), "Fail");
  EXPECT_NE(content::builtinTexts().get("stickers.Full").find("۱۰۰"), std::string::npos) << "the notice tells the cap";
  // With no sticker in hand, adding must do nothing, and the purchase that follows must cost
  // nothing.
  shop().AddSticker();
  shop().BuyStickers();
  EXPECT_EQ(stickers().stickerCount(), Sticker::kMaxStickers);
  EXPECT_EQ(wallet().getMoney(), 1000);
  EXPECT_EQ(parseStickerList(Prefs::GetString(kKey))->size(), static_cast<size_t>(Sticker::kMaxStickers));

  // one removed, one added: the car is full again and pays for one
  stickerObjects()[0]->GetComponent<OrderManager>()->RemoveSticker();
  pick("Sticker_Bolt");
  ASSERT_TRUE(stickers().placingNew());
  shop().AddSticker();
  pick("Sticker_No7");
  EXPECT_FALSE(stickers().placing());
  // Removing a stored sticker gives no credit: one out and one in still costs one full price.
  EXPECT_EQ(stickers()._stickerPay, stickers()._stickerPrice);

  // a car whose cap is below its list (a lower cap in a later build) is not charged for the list
  const std::string stored = Prefs::GetString(kKey);
  // Puts the cap below the length of the list while a bill is pending. The purchase must be
  // refused before any coins move, or the player would pay for a list that is not stored.
  stickers()._maxStickers = 10;
  shop().BuyStickers();
  EXPECT_EQ(wallet().getMoney(), 1000) << "refused before the charge";
  EXPECT_EQ(Prefs::GetString(kKey), stored);
  // With the cap back, the same pending purchase goes through and is charged once.
  stickers()._maxStickers = Sticker::kMaxStickers;
  shop().BuyStickers();
  EXPECT_EQ(wallet().getMoney(), 1000 - stickers()._stickerPrice);
}

TEST_F(StickerTest, ASecondPickBeforeAddingReplacesTheFirst) {
  openShop();
  shop().SpawnSticker(index("Sticker_Star"));
  // Short enough that the second pick arrives before the first sticker has been taken in hand.
  run(0.1f);  // the first one's delayed Find is still pending
  shop().SpawnSticker(index("Sticker_Flames"));
  run(0.7f);
  auto made = stickerObjects();
  ASSERT_EQ(made.size(), 1u) << "the earlier pick is gone, nothing is left orphaned";
  EXPECT_EQ(made[0]->name, "Sticker_Flames(Clone)");
  ASSERT_TRUE(stickers().placing());
  // The sticker in hand must be the survivor, not the one the first lookup was meant for.
  EXPECT_EQ(stickers()._loadSticker, made[0]);
  EXPECT_TRUE(made[0]->GetComponent<Move>()->enabled());

  // and once the first is being placed, a new pick replaces it as well
  pick("Sticker_Bolt");
  made = stickerObjects();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->name, "Sticker_Bolt(Clone)");
  shop().AddSticker();
  ASSERT_EQ(stickers().stickerCount(), 1);
  EXPECT_EQ(stickers()._stickerSpecs[0]._inCarSticker, "Sticker_Bolt");
  EXPECT_EQ(stickers()._stickerPay, stickers()._stickerPrice) << "one sticker added, one price";
}

TEST_F(StickerTest, TheBillFollowsAddsAndRemovalsAndOnlyThePurchaseStores) {
  openShop();
  const int price = stickers()._stickerPrice;
  for (const char* n : {"Sticker_Star", "Sticker_No7", "Sticker_Sorat"}) {
    pick(n);
    shop().AddSticker();
  }
  // Gives the price text time to follow the bill.
  run(0.4f);
  EXPECT_EQ(stickers()._stickerPay, 3 * price);
  EXPECT_EQ(shop()._priceTXT->Price->text, std::to_string(3 * price));
  EXPECT_FALSE(Prefs::HasKey(kKey)) << "nothing stored before the purchase";

  // One coin below the bill must be refused as a whole: no charge, no stored list.
  setCoins(3 * price - 1);
  shop().BuyStickers();
  EXPECT_EQ(wallet().getMoney(), 3 * price - 1) << "refused: nothing charged";
  EXPECT_TRUE(visible("Shop")) << "the insufficient-funds panel";
  EXPECT_FALSE(Prefs::HasKey(kKey));

  setCoins(3 * price);
  shop().BuyStickers();
  EXPECT_EQ(wallet().getMoney(), 0);
  EXPECT_EQ(stickers()._stickerPay, 0);
  ASSERT_EQ(parseStickerList(Prefs::GetString(kKey))->size(), 3u);

  // removing sticker 1 and adding one more: the new one is numbered above the rest
  stickerObjects()[0]->GetComponent<OrderManager>()->RemoveSticker();
  // The removed sticker was already paid for; taking a price off here would drive the bill below
  // 0.
  EXPECT_EQ(stickers()._stickerPay, 0) << "with nothing pending the bill stays 0";
  pick("Sticker_Bolt");
  shop().AddSticker();
  // Stickers 2 and 3 remain, so the new one becomes 4. Numbering by the count would give 3 a
  // second time.
  EXPECT_EQ(stickers()._stickerSpecs.back()._stickerNum, 4);
  EXPECT_EQ(stickers()._stickerPay, price);

  // The unpaid Sticker_Bolt goes too, so its price must leave the bill: the purchase below
  // succeeds with an empty wallet.
  shop().DeleteAll();
  run(0.1f);
  EXPECT_TRUE(stickerObjects().empty());
  shop().BuyStickers();
  EXPECT_EQ(wallet().getMoney(), 0) << "an empty list costs nothing";
  EXPECT_EQ(Prefs::GetString(kKey), "{\"list\":[]}");
}

TEST_F(StickerTest, PlacementRaysLandOnTheDrawnCarNotItsPhysicsBox) {
  openShop();
  run(0.2f);
  GameObject& car = *roster().SpawnedCar;
  // a camera square on to the car's left side (the shop's turntable stands the car facing +Z)
  GameObject& camObj = scene().create("TestCamera");
  // Eight to the left of the car and level with the point it looks at, so rays run almost straight
  // along +X.
  camObj.transform.localPosition = {-8.0f, 1.0f, 0.0f};
  camObj.transform.lookAt({0, 1.0f, 0});
  auto* cam = camObj.AddComponent<Camera>();
  cam->depth = 50;
  const Vec2 screen{1280, 720};
  // Projects a world point to a pixel, the reverse of casting a ray through it. The centre of the
  // view lands on (640, 360), and y is flipped because pixels count downwards from the top.
  auto pixelOf = [&](Vec3 world) {
    const glm::mat4 vp = cam->lens.projection(screen.x / screen.y) * render::viewFromPose(poseOf(camObj));
    const glm::vec4 c = vp * glm::vec4(world, 1);
    return Vec2((c.x / c.w * 0.5f + 0.5f) * screen.x, (0.5f - c.y / c.w * 0.5f) * screen.y);
  };
  // the physics hull's flank at a height above the car's origin
  physics::World& world = PhysicsSystem::of(engine()).world(scene());
  // Runs across the car from left to right at its middle, so the first thing met is the left
  // flank, the side the camera sees.
  auto boxFlank = [&](float height) {
    const float y = car.transform.position().y + height;
    return world.rayCast({-8, y, 0}, {8, y, 0});
  };
  struct Case {
    const char* sticker;
    int32_t layer;
    float height;  // above the car's origin
  };
  for (const Case c : {Case{"Sticker_Sorat", stickers::kLayerGlass, 1.25f}, Case{"Sticker_Star", stickers::kLayerBody, 0.6f}}) {
    // The layer is set before the pick, and the ray used for comparison below is cast against the
    // same one.
    shop().ChangeLayer(c.layer == stickers::kLayerBody);
    pick(c.sticker);
    GameObject& s = *stickers()._loadSticker;
    Move& move = *s.GetComponent<Move>();
    // Placement must use the test's camera, or the pixels worked out with it would mean other
    // rays.
    move._camera = cam;
    // The aim lies on the car's centre plane; the ray through its pixel meets the near side on the
    // way there.
    const Vec3 aim{0, car.transform.position().y + c.height, 0};
    ASSERT_TRUE(move.PlaceAt(pixelOf(aim), screen)) << c.sticker;
    // the drawn surface of that layer along the same ray
    const auto drawn = raycastRenderers(car, screenRay(*cam, pixelOf(aim), screen), 100, static_cast<uint32_t>(c.layer));
    ASSERT_TRUE(drawn);
    EXPECT_NEAR(s.transform.position().x, drawn->hit.point.x, 1e-3f) << c.sticker;
    // A dot product above 0.9 allows a lean of about 25 degrees, enough for a curved door or a
    // sloping window.
    EXPECT_GT(glm::dot(s.transform.forward(), Vec3(1, 0, 0)), 0.9f) << "faces into the car's side";
    if (c.layer == stickers::kLayerGlass) {
      const physics::RayHit hull = boxFlank(c.height);
      ASSERT_TRUE(hull.hit);
      // The camera is on the negative side, so a smaller x is nearer to it: the sticker is more
      // than 1 cm outside the hull.
      EXPECT_LT(s.transform.position().x, hull.point.x - 0.01f) << "on the glass, which stands proud of the physics hull";
    }
    // the decal follows onto the surface it was put on
    run(0.05f);
    EXPECT_GT(s.findChild("Decal")->GetComponent<DecalProjector>()->triangles(), 0) << c.sticker;
    shop().AddSticker();
  }
  // at window height a body sticker meets the glass first, where the physics hull would be solid
  // body: it is not put through the window onto the far door
  shop().ChangeLayer(true);
  pick("Sticker_Bolt");
  Move& move = *stickers()._loadSticker->GetComponent<Move>();
  move._camera = cam;
  // Shows that the physics hull would have answered at this height, so the refusal below has to
  // come from the drawn surfaces.
  EXPECT_TRUE(boxFlank(1.25f).hit);
  const Vec3 before = stickers()._loadSticker->transform.position();
  // A refused placement must leave the sticker exactly where it was, hence the comparison without
  // tolerance.
  EXPECT_FALSE(move.PlaceAt(pixelOf({0, car.transform.position().y + 1.25f, 0}), screen));
  EXPECT_EQ(stickers()._loadSticker->transform.position(), before);
  const Vec3 placed = stickers()._loadSticker->transform.position();
  EXPECT_FALSE(move.PlaceAt(pixelOf({0, car.transform.position().y + 4.0f, 0}), screen)) << "over the roof";
  EXPECT_EQ(stickers()._loadSticker->transform.position(), placed) << "a ray that meets nothing leaves the sticker be";
}

TEST_F(StickerTest, BoughtStickersComeBackAfterARestartOnTheCarInTheCity) {
  openShop();
  pick("Sticker_No7");
  Move& move = *stickers()._loadSticker->GetComponent<Move>();
  ASSERT_TRUE(move.PlaceAt({640, 410}, {1280, 720})) << "the shop's camera shows the car's side there";
  // Size and turn are moved away from the template's, so a restart that lost them could not pass.
  move.Rescale(0.8f);
  move.Rotate(30.0f);
  shop().AddSticker();
  setCoins(1000);
  shop().BuyStickers();
  ASSERT_EQ(stickers().stickerCount(), 1);
  // A copy, because the car and its list do not outlive the restart.
  const StickersSpecs bought = stickers()._stickerSpecs.front();
  EXPECT_EQ(bought._inCarStickerScale, Vec3(0.8f));

  restartGame();
  engine().removeSystem(&PhysicsSystem::of(engine()));
  engine().addSystem(&PhysicsSystem::of(engine()));
  engine().loadSceneNow(2);
  // Time for the city to spawn the car and for its stickers to be laid.
  run(2.5f);
  GameObject* car = scene().findWithTag("Player");
  ASSERT_NE(car, nullptr);
  Sticker* list = car->GetComponentInChildren<Sticker>(true);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->stickerCount(), 1);
  GameObject* sticker = list->_spawnedPos->findChild("Sticker_No7(Clone)");
  ASSERT_NE(sticker, nullptr);
  EXPECT_EQ(list->_stickerSpecs.front()._stickerNum, 1);
  // Compared in the holder's local space, where the record is kept, so it does not matter where
  // the city puts the car.
  const Vec3 d = sticker->transform.localPosition - bought._inCarStickerPos;
  EXPECT_LT(glm::length(d), 1e-4f) << "where it was placed on the car";
  // The absolute value is taken because a quaternion and its negative are the same turn. The limit
  // allows about 1.6 degrees.
  EXPECT_GT(std::abs(glm::dot(sticker->transform.localRotation, bought._inCarStickerRotation)), 0.9999f) << "turned as it was";
  GameObject* decal = sticker->findChild("Decal");
  // The size is applied to the Decal child, not to the sticker object that carries position and
  // turn.
  EXPECT_EQ(decal->transform.localScale, Vec3(0.8f));
  EXPECT_GT(decal->GetComponent<DecalProjector>()->triangles(), 0);
  EXPECT_FALSE(decal->GetComponent<DecalProjector>()->isOn()) << "laid once, then left";
  for (const auto& o : scene().objects()) EXPECT_FALSE(!o->destroyed() && o->name == "StickerButton") << "no list buttons in the city";
}

TEST_F(StickerTest, EditingAStickerTwiceChangesItsOwnRecordForFree) {
  openShop();
  for (const char* n : {"Sticker_Star", "Sticker_No7", "Sticker_Bolt"}) {
    pick(n);
    shop().AddSticker();
  }
  const int32_t pay = stickers()._stickerPay;
  // A copy of all three records, so an edit that touched a neighbour would show.
  const std::vector<StickersSpecs> before = stickers()._stickerSpecs;
  OrderManager& second = *stickerObjects()[1]->GetComponent<OrderManager>();
  ASSERT_EQ(second._stickerNum, 2);
  // Follows the size from round to round: the slider must show 0.5 before it is set to 0.9, then
  // 0.9 before it is set to 0.3.
  float was = 0.5f;  // the template's size
  for (float size : {0.9f, 0.3f}) {
    second.EditSticker();
    run(0.02f);
    EXPECT_FLOAT_EQ(shop()._scaleSlider->value(), was) << "the size slider shows the sticker's size";
    // In the second round the sticker has already been turned by 45, yet the slider must start
    // from 0 again: it holds a change, not an angle.
    EXPECT_FLOAT_EQ(shop()._rotateSlider->value(), 0.0f) << "a turn counts from its pose as it is";
    EXPECT_TRUE(visible("/Canvas/StickerShop/EditSticker/DoneBtn"));
    EXPECT_FALSE(visible("/Canvas/StickerShop/EditSticker/AddBtn")) << "an edit is closed, not added";
    shop()._scaleSlider->setValue(size);  // the sliders call Rescale and Rotate
    shop()._rotateSlider->setValue(45.0f);
    // Closing the edit must leave the count at 3, with the new size in the sticker's own record
    // and its number still 2.
    shop().CloseEdit();
    ASSERT_EQ(stickers().stickerCount(), 3);
    EXPECT_EQ(stickers()._stickerSpecs[1]._inCarStickerScale, Vec3(size));
    EXPECT_EQ(stickers()._stickerSpecs[1]._stickerNum, 2);
    EXPECT_EQ(stickers()._stickerSpecs[0], before[0]);
    EXPECT_EQ(stickers()._stickerSpecs[2], before[2]);
    EXPECT_FALSE(stickers().placing());
    was = size;
  }
  EXPECT_EQ(stickers()._stickerPay, pay) << "editing costs nothing";
}

}  // namespace
}  // namespace kb::testing
