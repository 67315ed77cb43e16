#pragma once
namespace kb {
class Registry;
void registerCustomization(Registry& r);  // the workshop's components and the car's look
}  // namespace kb
