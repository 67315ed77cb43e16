#pragma once
// Procedural car models from the car table: one template per car, built as an object tree with
// separate body, glass, wheels, lights, interiors, trunk lid and mount markers, and a CarModel
// component on the root that holds the shared materials (CarModel.h has the frame and the names).
//
//   cars::registerCarTemplates(engine.resources(), content::builtinCars());
//   GameObject* car = engine.resources().instantiate(scene, "Car1", spawnPoint);  // "Car1(Clone)"
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "content/Cars.h"
#include "models/cars/CarModel.h"
#include "platform/render/Mesh.h"

namespace kb {
class GameObject;
class Resources;
class Scene;
}  // namespace kb

namespace kb::cars {

// Builds the car under parent and returns its root, named after the car's template. The root is
// tagged "Player" in the city (build index 2) and "Car" everywhere else (the garage's turntable).
// Lamps start switched off, the low-detail interior shown, the trunk shut.
GameObject& buildCar(Scene& scene, GameObject* parent, const content::CarInfo& car);

// One template per car under its template name (and "CarModel" registered with the registry).
void registerCarTemplates(Resources& resources, std::span<const content::CarInfo> cars);
void registerCarTemplates(Resources& resources, const content::CarTable& table);

// The wheel of a car (tyre and rim submeshes, axle along X), shared by every copy of the car.
std::shared_ptr<render::Mesh> wheelMesh(Resources& resources, const content::CarInfo& car);

// The named children every car has (wheels beyond the first four and mount markers aside).
std::span<const char* const> requiredPartNames();
// Every mount marker name a car carries: the catalogue slots' mounts (the first of a slot with a
// choice per marker) and the car's own three (some sit under a wheel: "RingPos FL" ...).
const std::vector<std::string>& mountNames();

}  // namespace kb::cars
