#pragma once
namespace kb {
void registerGarage();  // the garage's component types with the registry
}
