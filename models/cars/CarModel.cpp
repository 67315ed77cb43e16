/*
 * Implements the lookups on a car's materials and parts, and registers the component's fields
 * under the names used to find them. visuals is the source; the plain fields are copies that
 * syncFields refreshes, while mount reads visuals directly.
 */
#include "models/cars/CarModel.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"

namespace kb::cars {

std::array<MaterialRef, 8> CarMaterials::paintable() const {
  // Callers address these by position, so the order must not change. GlassMatIn is left out, so
  // painting index 2 reaches only the outer glass.
  return {LasticMat, BodyMat, GlassMat, DashboardMat, RingMat, LWireMat, FrontLightMat, BackLightMat};
}

std::vector<MaterialRef> CarMaterials::all() const {
  return {BodyMat,  GlassMat,      GlassMatIn,   RingMat,    LasticMat,     DashboardMat,
          LWireMat, FrontLightMat, BackLightMat, Killometer, DashboardBtns, TrimMat};
}

GameObject* CarModel::mount(const std::string& name) const {
  // find leaves the map untouched when the name is unknown, where operator[] would insert an
  // entry.
  auto it = visuals.parts.mount.find(name);
  return it == visuals.parts.mount.end() ? nullptr : it->second;
}

void CarModel::syncFields() {
  // The pointers are copied, so call this again after changing visuals.parts.
  const CarParts& p = visuals.parts;
  carName = visuals.carName;
  Interior = p.interior;
  InteriorLow = p.interiorLow;
  Trunk = p.trunk;
  TrunkOpen = p.trunkOpen;
  TrunkClose = p.trunkClose;
  TrunkScript = p.trunkScript;
  Smoke = p.smoke;
  UnderLight = p.underLight;
  ContentPos = p.contentPos;
}

void registerCarModel(Registry& r) {
  r
      .add<CarModel>("CarModel")
      .field("carName", &CarModel::carName)
      .field("Interior", &CarModel::Interior)
      .field("InteriorLow", &CarModel::InteriorLow)
      .field("Trunk", &CarModel::Trunk)
      .field("TrunkOpen", &CarModel::TrunkOpen)
      .field("TrunkClose", &CarModel::TrunkClose)
      .field("TrunkScript", &CarModel::TrunkScript)
      .field("Smoke", &CarModel::Smoke)
      .field("UnderLight", &CarModel::UnderLight)
      .field("ContentPos", &CarModel::ContentPos);
}

}  // namespace kb::cars
