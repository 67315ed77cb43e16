/*
 * Makes a fitted part wear one of the car's own materials, so both share a single paint: start
 * finds the car, and ChangeMat picks the material by the entry's flags and puts it in every slot
 * of the part's renderers.
 */
#include "customization/paint/GetClr.h"

#include "customization/catalogue/BodyVinyl.h"
#include "models/cars/CarModel.h"
#include "platform/graphics/Components.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"

namespace kb {

void GetClr::start() {
  CarScript = effectCarOf(*this);
  Invoke("ChangeMat", 0.1f);
}

void GetClr::ChangeMat() {
  auto* model = CarScript ? CarScript->GetComponent<cars::CarModel>() : nullptr;
  if (!model) return;
  const cars::CarMaterials& m = model->visuals.materials;
  cars::MaterialRef wanted;
  // The first flag set in this order wins: with Ring and Body both true the part gets RingMat.
  if (Ring) wanted = m.RingMat;
  else if (Body) wanted = m.BodyMat;
  else if (Lastic) wanted = m.LasticMat;
  else if (Lwire) wanted = m.LWireMat;
  else if (FrontLightGlass) wanted = m.FrontLightMat;
  else if (BackLightGlass) wanted = m.BackLightMat;
  // With no flag set, or a car lacking that material, the part keeps its own materials rather than
  // getting empty slots.
  if (!wanted) return;
  // shared, not copied: the next coat of paint reaches the part as well
  for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true))
    for (auto& slot : r->sharedMaterials) slot = wanted;
}

// [SECTION] registration

void registerGetClr(Registry& r) {
  r.add<GetClr>("GetClr")
      .field("CarScript", &GetClr::CarScript)
      .field("Ring", &GetClr::Ring)
      .field("Body", &GetClr::Body)
      .field("Lastic", &GetClr::Lastic)
      .field("FrontLightGlass", &GetClr::FrontLightGlass)
      .field("BackLightGlass", &GetClr::BackLightGlass)
      .field("Lwire", &GetClr::Lwire)
      .op("ChangeMat", &GetClr::ChangeMat);
}

}  // namespace kb
