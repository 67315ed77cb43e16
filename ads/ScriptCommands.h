#pragma once
// The automation runner's commands of the house advertisements.
namespace kb {
class Registry;
void registerAdCommands(Registry& r);  // ad-fill, ad-earn, ad-twice, ad-pacing, ad-close, ad-close-early, ad-expect
}  // namespace kb
