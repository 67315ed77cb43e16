#pragma once
namespace kb {
class Registry;
void registerAds(Registry& r);  // rewarded offers, interstitials, native ads
}  // namespace kb
