#pragma once
namespace kb {
class Registry;
void registerTestTimer(Registry& r);  // the handling trial's countdown
}  // namespace kb
