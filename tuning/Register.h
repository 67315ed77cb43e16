#pragma once
namespace kb {
class Registry;
void registerTuning(Registry& r);  // ItemProperty, Tuning, AfterMarket and the static set VehicleSetup
}
