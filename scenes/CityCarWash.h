#pragma once
// The car wash at the first gas station: the station object "CarWash" under the arch the city
// builder put there, with its trigger, the car's place "CarWashPos", the water spray "Water", the
// brushes "CarWashMachine", and the HUD panel "EnterCarWash" with its wash button, which opens
// the wash offer "AskCarWash" (the offer's wash runs CarWash.Wash).
namespace kb {
class GameObject;
class Scene;
namespace city {
struct CityLayout;
}
void cityCarWash(Scene& s, const city::CityLayout& layout, GameObject& canvas);
}  // namespace kb
