#pragma once
namespace kb {
class Registry;
void registerTuning(Registry& r);  // ItemProperty, Tuning, AfterMarket, VehicleCustomizer, the dashboard and the static set VehicleSetup
}
