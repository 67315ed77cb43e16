#pragma once
namespace kb {
class Registry;
void registerGarage(Registry& r);  // the garage's component types with the registry
}
