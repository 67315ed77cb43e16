// The part catalogue on the garage's car and in the city: browsing, buying, selecting, the stored
// choice after a restart, the slot with several markers, the data file's checks, and that every
// entry sits on the car it is fitted to.
#include <algorithm>
#include <cmath>

#include "content/Catalogue.h"
#include "core/StoredKeys.h"
#include "core/TextPrice.h"
#include "customization/catalogue/BuyItem.h"
#include "customization/catalogue/CarCatalogue.h"
#include "customization/catalogue/CatalogueSlots.h"
#include "customization/catalogue/CustomizeBtns.h"
#include "customization/catalogue/Fittings.h"
#include "customization/catalogue/RandomParts.h"
#include "drive/Loadplayer.h"
#include "models/cars/CarBuilder.h"
#include "models/cars/CarModel.h"
#include "models/cars/PartShapes.h"
#include "platform/graphics/Components.h"
#include "platform/runtime/Random.h"
#include "tests/garage/GarageRig.h"

namespace kb::testing {
namespace {

// Fixture that works the catalogue on the garage's spawned car, either by stepping a slot
// component directly or by pressing the workshop's buttons. A test then checks up to three places
// that must agree: the part objects the slot lists as fitted, the wallet, and the preferences that
// hold the chosen index and the ownership of each part.
class CatalogueTest : public GarageFixture {
 protected:
  // Read again at each use, so a test that reopens the garage or restarts the game gets the car on
  // show at that moment.
  GameObject& carObject() { return *roster().SpawnedCar; }
  // Finds a slot by its short name, so "Spoiler" looks for "SpoilerParts" at any depth below the
  // car. Slot names the component wanted there, such as ChangeSpawnPos for the slot with several
  // markers.
  template <class Slot = CarItemPrefs>
  Slot& slot(const std::string& name, GameObject* car = nullptr) {
    GameObject* o = (car ? car : &carObject())->findDeep(name + "Parts");
    EXPECT_NE(o, nullptr) << name;
    return *o->GetComponent<Slot>();
  }
  // What the workshop's slot button does: one slot panel shown, looking up its slot.
  BuyItemUI& openSlot(const std::string& panel, bool severalPoints = false) {
    menu().Btn_CarCustom();
    GameObject& shop = obj("CustomShop");
    // Children without a BuyItemUI keep their state; among the panels, the named one ends up
    // active and the others hidden.
    for (GameObject* c : shop.children())
      if (c->GetComponent<BuyItemUI>()) c->SetActive(c->name == panel);
    // There are two button rows, and the CH row belongs to slots with several markers. One of them
    // is shown, never both.
    shop.findChild("CustomizeButtons")->SetActive(!severalPoints);
    shop.findChild("CHCustomizeButtons")->SetActive(severalPoints);
    BuyItemUI& ui = *obj(panel).GetComponent<BuyItemUI>();
    ui.findSlot();
    return ui;
  }
  CustomizeBtns& buttons() { return *scene().findObjectOfType<CustomizeBtns>(true); }
  // An index past the list or an empty place gives "(none)", so a failed comparison prints
  // something readable and nothing null is followed.
  std::string fitted(CarItemPrefs& s, std::size_t i = 0) {
    return i < s.LoadedPart.size() && s.LoadedPart[i] ? s.LoadedPart[i]->name : std::string("(none)");
  }
  bool shown(const std::string& path) { return visible(path); }
  // The composed name joins the slot object, the car and the marker without separators:
  // "SpoilerParts", "Car1(Clone)", "SpoilerPos". The lookup result is dereferenced, so the name
  // must be one that has a key.
  std::string key(const std::string& composed) { return *keys::catalogueSlotKey(composed); }
  // Ownership is composed from the car and the entry, for example "Car1(Clone) (GameObject)" and
  // "Spoiler1(Clone)"; neither slot nor marker takes part.
  std::string ownKey(const std::string& composed) { return *keys::catalogueOwnedKey(composed); }
};

// [SECTION] browsing

TEST_F(CatalogueTest, StepsWrapAtBothEndsAndReachEveryEntryWithoutStoringAnything) {
  ownAndSelect(1);
  CarItemPrefs& s = slot("Spoiler");
  const int n = static_cast<int>(s.name.size());
  // With five entries or more, the steps from 2 to 3 and from 2 to 1 stay clear of both ends, so
  // the four cases test wrapping and plain stepping apart.
  ASSERT_GE(n, 5);
  EXPECT_EQ(fitted(s), "Spoiler0(Clone)") << "no stored choice: the stock part";
  struct Case {
    int from;
    bool next;
    int to;
  } cases[] = {{n - 1, true, 0}, {0, false, n - 1}, {2, true, 3}, {2, false, 1}};
  for (const Case& c : cases) {
    // Setting the index directly makes each case start from its own place, whatever the case
    // before it left fitted.
    s.PartNum = c.from;
    c.next ? s.NxtPart() : s.PrevPart();
    EXPECT_EQ(s.PartNum, c.to) << c.from << (c.next ? " next" : " previous");
    EXPECT_EQ(fitted(s), "Spoiler" + std::to_string(c.to) + "(Clone)") << "the fitted list is the part shown at once";
  }
  // Gives delayed work time to finish, so that the checks below see the settled state. The last
  // step left entry 1 showing, so a browse that stored its index would read 1 here, not 0.
  run(0.5f);
  EXPECT_EQ(SecurePrefs::GetInt(key("SpoilerPartsCar1(Clone)SpoilerPos")), 0);
  EXPECT_EQ(carObject().findDeep("SpoilerPos")->children().size(), 1u) << "a step replaces the part";
}

// [SECTION] buying and selecting

TEST_F(CatalogueTest, TooFewCoinsRefusesThenEnoughBuysAndSelectKeepsTheChoice) {
  ownAndSelect(1);
  openSlot("SpoilerScript");
  CustomizeBtns& b = buttons();
  b.NxtCarBtn();
  // Waits past the slot's delayed lookup of its parts, which runs 0.3 s after a step.
  run(0.5f);
  CarItemPrefs& s = slot("Spoiler");
  BuyItem& entry = *s.shown();
  ASSERT_EQ(entry.gameObject().name, "Spoiler1(Clone)");
  EXPECT_TRUE(shown("/Canvas/CustomShop/CustomizeButtons/Btn_Buy"));
  EXPECT_EQ(obj("/Canvas/CustomShop/CustomizeButtons/PriceBox/PriceTxt").GetComponent<ui::Text>()->text, std::to_string(entry.OP));

  // One coin below the price is the closest case that must still be refused.
  setCoins(entry.OP - 1);
  b.BuyBtn();
  EXPECT_EQ(wallet().getMoney(), entry.OP - 1) << "nothing is taken";
  EXPECT_EQ(entry.owned(), 0);
  EXPECT_TRUE(visible("Shop")) << "the insufficient-funds notice";
  EXPECT_EQ(lastSound(), "Fail");
  // Selecting straight after the refusal: the part is still on the car, but without ownership its
  // index must not reach the store.
  b.SelectBtn();
  EXPECT_EQ(SecurePrefs::GetInt(key("SpoilerPartsCar1(Clone)SpoilerPos")), 0) << "a part not owned is not kept";

  obj("Shop").SetActive(false);
  // Exactly the price is the lowest sum that buys, and it must leave 0.
  setCoins(entry.OP);
  b.BuyBtn();
  EXPECT_EQ(wallet().getMoney(), 0);
  EXPECT_EQ(SecurePrefs::GetInt(ownKey("Car1(Clone) (GameObject)Spoiler1(Clone)")), 1);
  EXPECT_TRUE(shown("/Canvas/CustomShop/CustomizeButtons/Btn_Select"));
  EXPECT_FALSE(shown("/Canvas/CustomShop/CustomizeButtons/Btn_Buy"));
  EXPECT_FALSE(shown("/Canvas/CustomShop/CustomizeButtons/PriceBox")) << "an owned part shows no price box";
  b.BuyBtn();
  EXPECT_EQ(wallet().getMoney(), 0) << "an owned part is not paid twice";
  // The same button that was ignored before the purchase now stores index 1, and the row changes
  // from Select to Selected.
  b.SelectBtn();
  EXPECT_EQ(SecurePrefs::GetInt(key("SpoilerPartsCar1(Clone)SpoilerPos")), 1);
  EXPECT_TRUE(shown("/Canvas/CustomShop/CustomizeButtons/Btn_Selected"));
  EXPECT_FALSE(shown("/Canvas/CustomShop/CustomizeButtons/Btn_Select"));
}

TEST_F(CatalogueTest, AGemPriceWithExactlyEnoughGemsLeavesNoneAndTheButtonsOfferSelecting) {
  ownAndSelect(1);
  openSlot("RingScript");
  CarItemPrefs& s = slot("Ring");
  int gemEntry = -1;
  // The loop ends as soon as an entry priced in gems is fitted, so that entry is still the one
  // shown when the purchase is made below.
  for (int i = 0; i < static_cast<int>(s.name.size()) && gemEntry < 0; ++i) {
    s.PartNum = i;
    s.LoadPart();
    if (s.shown()->PayWithGem) gemEntry = i;
  }
  ASSERT_GE(gemEntry, 0) << "the rims have an entry priced in gems";
  BuyItem& e = *s.shown();
  // The coins are noted first, to prove that a gem purchase leaves them alone.
  const int coins = wallet().getMoney();
  wallet().setGem(e.OP);
  buttons().BuyBtn();
  EXPECT_EQ(wallet().getGem(), 0);
  EXPECT_EQ(wallet().getMoney(), coins);
  EXPECT_EQ(e.owned(), 1);
  EXPECT_TRUE(shown("/Canvas/CustomShop/CustomizeButtons/Btn_Select"));
}

// Next, then buy at once: the slot's own lookup of its parts runs 0.3 s later, and the purchase
// must be of the part on the car, at its price, not of the one it replaced.
TEST_F(CatalogueTest, BuyRightAfterAStepPaysForThePartShown) {
  ownAndSelect(1);
  openSlot("HoodScript");
  CarItemPrefs& s = slot("Hood");
  setCoins(50000);
  // Two steps from the stock part pass over Hood1 and end on Hood2, so a purchase working from an
  // outdated lookup would pay for the wrong hood.
  buttons().NxtCarBtn();
  buttons().NxtCarBtn();
  // Just two frames, so that the purchase comes before the delayed lookup.
  frames(2);
  ASSERT_EQ(fitted(s), "Hood2(Clone)");
  const int price = s.shown()->OP;
  buttons().BuyBtn();
  EXPECT_EQ(wallet().getMoney(), 50000 - price);
  EXPECT_EQ(SecurePrefs::GetInt(ownKey("Car1(Clone) (GameObject)Hood2(Clone)")), 1);
  // The hood that was stepped over must stay unowned; the price alone would not show this if both
  // cost the same.
  EXPECT_EQ(SecurePrefs::GetInt(ownKey("Car1(Clone) (GameObject)Hood1(Clone)")), 0);
}

TEST_F(CatalogueTest, OwnershipBelongsToTheCarItWasBoughtFor) {
  ownAndSelect(1);
  CarItemPrefs& s = slot("Spoiler");
  // One step from the stock part, so entry 1 is the one bought here and the one asked about on the
  // second car.
  s.NxtPart();
  setCoins(50000);
  s.Buy();
  ASSERT_EQ(s.shown()->owned(), 1);
  // The second car is made owned and selected by writing the preferences directly; opening the
  // garage again then puts it on show.
  SecurePrefs::SetInt(content::builtinCars().atRoster(2)->carName, 1);
  SecurePrefs::SetInt("CarN", 2);
  openGarage();
  // The slot has to be looked up again, because the first reference belongs to the car shown
  // before.
  CarItemPrefs& other = slot("Spoiler");
  other.NxtPart();
  EXPECT_EQ(other.shown()->owned(), 0);
}

// [SECTION] the stored choice

// Chosen in the garage, the parts are on the car after a restart, in the garage and in the city.
TEST_F(CatalogueTest, SelectedPartsAreOnTheCarAfterARestartInTheGarageAndTheCity) {
  ownAndSelect(1);
  setCoins(90000);
  for (const char* name : {"Ring", "FBump"}) {
    // No panel is open here: the slot does the buying and storing itself, and the buttons are not
    // needed for it. Two steps from the stock part reach entry 2.
    CarItemPrefs& s = slot(name);
    s.NxtPart();
    s.NxtPart();
    s.Buy();
    s.Select();
  }
  // Nothing but the stored preferences is meant to carry the choice across this point.
  restartGame();
  openGarage();
  // Index 3 is the fourth rim marker, so the choice must have been applied beyond the first wheel.
  EXPECT_EQ(fitted(slot("Ring"), 3), "Ring2(Clone)") << "every rim marker";
  EXPECT_EQ(fitted(slot("FBump")), "FBump2(Clone)");
  // A slot for which nothing was ever selected must come back at the stock part.
  EXPECT_EQ(slot("Spoiler").PartNum, 0);

  engine().loadSceneNow(2);
  run(0.5f);
  GameObject* car = scene().findObjectOfType<Loadplayer>()->CarLoaded.get();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(fitted(slot("Ring", car), 0), "Ring2(Clone)");
  EXPECT_EQ(fitted(slot("FBump", car)), "FBump2(Clone)");
  EXPECT_FALSE(car->findDeep("Wheel FL")->GetComponent<MeshRenderer>()->enabled()) << "the fitted rim and tyre draw the wheel";
}

TEST_F(CatalogueTest, AStoredIndexOutsideTheCatalogueFitsTheStockPart) {
  // One index is past the end and the other below zero. Both are written before the garage puts
  // the car up, so they are in place when its slots read their choice.
  SecurePrefs::SetInt(key("SpoilerPartsCar1(Clone)SpoilerPos"), 99);
  SecurePrefs::SetInt(key("HoodPartsCar1(Clone)HoodPos"), -3);
  ownAndSelect(1);
  EXPECT_EQ(fitted(slot("Spoiler")), "Spoiler0(Clone)");
  EXPECT_EQ(fitted(slot("Hood")), "Hood0(Clone)");
}

TEST_F(CatalogueTest, AnEmptyCatalogueFitsNothingAndItsButtonsDoNothing) {
  // The slot has a marker but no entries, so stepping has no index to wrap to: a count of 0 must
  // be handled before any wrap-around.
  loadTestScene([](Scene& s) {
    GameObject& marker = s.create("Marker");
    auto* c = s.create("EmptyParts").AddComponent<CarItemPrefs>();
    c->SpawnPos = {&marker};
  });
  CarItemPrefs& c = *engine().activeScene()->findObjectOfType<CarItemPrefs>();
  run(0.5f);
  c.NxtPart();
  c.PrevPart();
  c.Buy();
  c.Select();
  EXPECT_TRUE(engine().activeScene()->find("Marker")->children().empty());
  EXPECT_EQ(c.PartNum, 0);
}

// A slot with several markers keeps one choice per marker; stepping between the markers keeps the
// index last browsed.
TEST_F(CatalogueTest, ASlotWithSeveralMarkersKeepsAChoicePerMarker) {
  ownAndSelect(1);
  openSlot("DecorativeScript", true);
  auto& s = slot<ChangeSpawnPos>("Decorative");
  ASSERT_EQ(s.ExtraSpawnPos.size(), 3u);
  setCoins(50000);
  CustomizeBtns& b = buttons();
  // One step from the stock part, so the first marker gets entry 1.
  b.NxtCarBtnCH();
  b.BuyBtnCH();
  b.SelectBtnCH();
  // Moving to the second marker does not reset the browsed index, so the two steps below go from 1
  // to 2 to 3. Starting again from the stock part would give 2.
  b.NxtSpawnPoint();
  b.NxtCarBtnCH();
  b.NxtCarBtnCH();
  b.BuyBtnCH();
  b.SelectBtnCH();
  // Lets the button row catch up before its state is read.
  run(0.6f);
  EXPECT_TRUE(shown("/Canvas/CustomShop/CHCustomizeButtons/Btn_Selected_CH"));
  EXPECT_EQ(SecurePrefs::GetInt(key("DecorativePartsCar1(Clone)DecorativePos")), 1);
  EXPECT_EQ(SecurePrefs::GetInt(key("DecorativePartsCar1(Clone)DecorativePos 2")), 3);
  // The third marker was never visited, so it must stay at the stock part even though its two
  // neighbours changed.
  EXPECT_EQ(SecurePrefs::GetInt(key("DecorativePartsCar1(Clone)DecorativePos 3")), 0);
  restartGame();
  openGarage();
  auto& again = slot<ChangeSpawnPos>("Decorative");
  // Reads what hangs on the marker itself, not the slot's own list. A bare marker gives an empty
  // string, which fails the comparison without following a missing child.
  auto entryAt = [&](std::size_t i) {
    GameObject* p = again.ExtraSpawnPos[i];
    return p->children().empty() ? std::string() : p->children().front()->name;
  };
  EXPECT_EQ(entryAt(0), "Decorative1(Clone)");
  EXPECT_EQ(entryAt(1), "Decorative3(Clone)");
  EXPECT_EQ(entryAt(2), "Decorative0(Clone)");
}

// Traffic and opponents share the player's car templates: they show the stock parts, whatever the
// player chose for that model, and random parts dress them alike for the same seed.
TEST_F(CatalogueTest, OtherCarsShowStockPartsAndRandomPartsRepeatForTheSameSeed) {
  // A stored choice of 2 for this model would show up as Spoiler2 if another car wrongly took it
  // over.
  SecurePrefs::SetInt(key("SpoilerPartsCar1(Clone)SpoilerPos"), 2);
  ownAndSelect(1);
  // Spawns one traffic car, dresses it from the seed and returns the names of its parts as one
  // string, so two looks can be compared at once. The car is removed again before the next call.
  auto dressed = [&](uint64_t seed) {
    GameObject* car = engine().resources().instantiate(scene(), "Car1");
    // Tagged before the first frame runs, so the car is already marked as traffic when its parts
    // are fitted.
    car->tag = "TrafficCar";
    frames(1);
    Random random(seed);
    RandomParts* rp = fitRandomParts(*car, random);
    frames(1);
    std::string look = fitted(slot("Spoiler", car));
    for (const char* m : {"FLightPos (L)", "FLightPos (R)", "RoofPos", "HoodPos", "RingPos FL", "RingPos RR"}) {
      const auto& kids = car->findDeep(m)->children();
      int entries = 0;
      // Replaced parts can still be listed as children after being destroyed, and other objects
      // hang on the markers too. Just live catalogue entries are counted and added to the look.
      for (GameObject* k : kids)
        if (!k->destroyed() && k->GetComponent<BuyItem>()) {
          ++entries;
          look += " " + k->name;
        }
      EXPECT_EQ(entries, std::string_view(m).starts_with("RingPos") ? 2 : 1) << m << ": one random entry, and at a wheel the tyre beside the rim";
    }
    EXPECT_NE(rp, nullptr);
    EXPECT_NE(car->findDeep("ExhaustFlame"), nullptr) << "what else hangs on the markers stays";
    scene().destroy(*car);
    frames(1);
    return look;
  };
  const std::string a = dressed(7);
  EXPECT_TRUE(a.starts_with("Spoiler0(Clone)")) << a;
  EXPECT_EQ(dressed(7), a);
  std::string other;
  // Two seeds can dress a car alike by chance, so up to six are tried, 8 to 13, stopping at the
  // first look that differs.
  for (uint64_t seed = 8; seed < 14 && (other.empty() || other == a); ++seed) other = dressed(seed);
  EXPECT_NE(other, a) << "different seeds dress cars differently";
}

// [SECTION] the fittings

TEST_F(CatalogueTest, TheFlasherAlternatesTheHeadlightsBySecondAndFadesWhenOff) {
  loadTestScene([](Scene& s) {
    GameObject& car = s.create("Car");
    // The flasher finds the lamps by these names, so they are made under the same car before it.
    // They start disabled, and the flasher has to bring them to life.
    for (const char* n : {"HeadLight (L)", "HeadLight (R)"}) s.create(n, &car).AddComponent<Light>()->light.enabled = false;
    s.create("Flasher0", &car).AddComponent<Flasher>();
  });
  Scene& s = *engine().activeScene();
  Flasher& f = *s.findObjectOfType<Flasher>();
  Light& left = *s.find("HeadLight (L)")->GetComponent<Light>();
  Light& right = *s.find("HeadLight (R)")->GetComponent<Light>();
  f.SetSiren(1);
  // Light is summed over time into four totals, one per lamp and per even or odd second, so no
  // single frame decides the result.
  float leftEven = 0, rightEven = 0, leftOdd = 0, rightOdd = 0;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    // The parity of the whole second: at 3.4 s the floor is 3, an odd second, in which the right
    // lamp should lead.
    const bool even = static_cast<int>(std::floor(engine().time().time)) % 2 == 0;
    (even ? leftEven : leftOdd) += left.light.intensity;
    (even ? rightEven : rightOdd) += right.light.intensity;
  }
  // A ratio of four, not a demand for darkness, leaves room for a lamp that is still fading just
  // after the second changes.
  EXPECT_GT(leftEven, 4 * rightEven);
  EXPECT_GT(rightOdd, 4 * leftOdd);
  f.SetSiren(0);
  frames(10);
  EXPECT_LT(left.light.intensity + right.light.intensity, 0.05f);
}

// [SECTION] the data

TEST(CatalogueDataTest, TheBuiltInCatalogueHasEveryPanelAndStockPartsFirst) {
  const auto& c = content::builtinCatalogue();
  // An exact count, so adding or dropping a slot in the data file means changing this number as
  // well.
  EXPECT_EQ(c.slots.size(), 36u);
  for (const char* panel : {"SpoilerScript", "RingScript", "TireScript", "PlateScript", "M_MirrorScript", "FlasherScript"}) {
    bool found = false;
    for (const auto& s : c.slots) found = found || s.panel == panel;
    EXPECT_TRUE(found) << panel;
  }
  for (const auto& s : c.slots) {
    // The first entry is what a car wears when nothing is stored, so it must cost nothing.
    EXPECT_EQ(s.entries.front().price, 0) << s.slot;
    EXPECT_GE(s.entries.size(), 3u) << s.slot;
    // a shape name the part shapes do not know would draw nothing, without a word
    EXPECT_TRUE(cars::hasPartShape(s.shape)) << s.slot << ": " << s.shape;
  }
}

TEST(CatalogueDataTest, ABadFileIsRefusedNamingWhereItIsWrong) {
  // The text stops right after "entries":, so each case can supply its own list and close the
  // brackets. Every case breaks a single thing, and the expected path shows where.
  const std::string slot = R"({"slot":"Hood","panel":"HoodScript","title":"x","mounts":["HoodPos"],"entries":)";
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"[", "not valid JSON"},
      {R"({"slots":{}})", "slots: expected a list"},
      {R"({"slots":[)" + slot + R"([]}]})", "slots[0].entries: expected a list of entries"},
      {R"({"slots":[)" + slot + R"([{"name":"a","price":5}]}]})", "slots[0].entries[0].price: the stock part is free"},
      {R"({"slots":[)" + slot + R"([{"name":"a","price":0},{"name":"b","price":"9"}]}]})", "slots[0].entries[1].price: expected a whole number"},
      {R"({"slots":[)" + slot + R"([{"name":"a","price":0,"currency":"euro"}]}]})", "slots[0].entries[0].currency"},
      {R"({"slots":[)" + slot + R"([{"name":"a","price":0}]},)" + slot + R"([{"name":"a","price":0}]}]})", "slots[1].slot: \"Hood\" is listed twice"},
      {R"({"slots":[{"slot":"Hood","panel":"HoodScript","title":"x","mounts":["HoodPos"],"places":{"Elsewhere":{"near":"RoofPos","offset":[0,0,0]}},"entries":[{"name":"a","price":0}]}]})",
       "slots[0].places.Elsewhere: not one of the slot's mounts"},
      {R"({"slots":[{"slot":"Hood","panel":"HoodScript","title":"x","mounts":["HoodPos"],"places":{"HoodPos":{"near":"RoofPos","offset":[0,1]}},"entries":[{"name":"a","price":0}]}]})",
       "slots[0].places.HoodPos.offset: expected three numbers"},
  };
  for (const Case& c : cases) {
    try {
      content::loadCatalogue(c.text, "test.json");
      // Reached only when the loader accepts the bad text, since a refusal leaves the block by the
      // exception.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const content::CatalogueError& e) {
      // The message must carry the name given to the loader, then the path and the reason.
      // Searching for them, not comparing the whole text, lets the message say more afterwards.
      EXPECT_NE(std::string(e.what()).find("test.json: " + c.expected), std::string::npos) << e.what();
    }
  }
}

// Every entry of every slot, fitted to every car, lies on that car: within its outline grown by a
// hand's breadth (spoilers, mirrors and bars stand proud), and not into the ground (the wheels
// settle a few centimetres on their springs).
TEST_F(CatalogueTest, EveryEntrySitsOnEveryCarItIsFittedTo) {
  ownAndSelect(1);
  for (const content::CarInfo& info : content::builtinCars().realCars()) {
    GameObject* car = engine().resources().instantiate(scene(), info.templateName);
    ASSERT_NE(car, nullptr);
    // Keeps the car from being taken for the player's.
    car->tag = "Untagged";
    frames(1);
    const Vec3 root = car->transform.position();
    // Sideways and lengthways the limit is half the car plus 0.25, measured from its middle;
    // upwards it is the full height plus 0.75, measured from its root. A car 1.8 wide allows 0.9 +
    // 0.25 = 1.15 to each side.
    const Vec3 half{info.width() * 0.5f + 0.25f, info.height() + 0.75f, info.length() * 0.5f + 0.25f};
    for (auto* s : car->GetComponentsInChildren<CarItemPrefs>(true)) {
      for (int i = 0; i < static_cast<int>(s->name.size()); ++i) {
        // Setting the index and loading fits the entry at once, so its meshes can be measured
        // without running a frame.
        s->PartNum = i;
        s->LoadPart();
        for (GameObject* entry : s->LoadedPart) {
          ASSERT_NE(entry, nullptr) << s->name[i];
          for (auto* r : entry->GetComponentsInChildren<MeshRenderer>(true)) {
            const render::Bounds b = r->mesh->bounds().transformed(r->gameObject().transform.localToWorld());
            // The bounds are an axis-aligned box, so if these two opposite corners are within the
            // limits, the whole box is.
            for (const Vec3& p : {b.min, b.max}) {
              // The absolute distance serves width and length. Height is checked with its sign
              // below, since a part sunk 0.5 under the root would otherwise look the same as one
              // 0.5 above it.
              const Vec3 d = glm::abs(p - root);
              EXPECT_TRUE(std::isfinite(d.x) && d.x <= half.x && p.y >= root.y - 0.1f && p.y - root.y <= half.y && d.z <= half.z)
                  << info.carName << " " << s->name[i] << " at " << entry->parent()->name << ": corner (" << p.x - root.x << ", "
                  << p.y - root.y << ", " << p.z - root.z << ")";
            }
          }
        }
      }
    }
    // Each car is removed before the next is made, so they do not pile up at the same spot.
    scene().destroy(*car);
    frames(1);
  }
}

}  // namespace
}  // namespace kb::testing
