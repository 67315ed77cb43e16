#pragma once
// Registers the sticker components (Sticker, Move, OrderManager, BuySticker) with the registry.
namespace kb {
class Registry;
void registerStickers(Registry& r);
}  // namespace kb
