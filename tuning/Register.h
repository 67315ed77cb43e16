#pragma once
namespace kb {
void registerTuning();  // ItemProperty, Tuning, AfterMarket and the static set VehicleSetup
}
