/*
 * Gives the sticker components their registry names, so that their fields, properties and
 * operations can be reached by string. Nearly every binding is a plain member pointer; loading is
 * the exception, because it runs as a coroutine and needs a small wrapper to start it. Several
 * operation names occur on more than one type, so a name only has a meaning together with the
 * component it is called on.
 */
#include "customization/StickerRegister.h"

#include "customization/BuySticker.h"
#include "customization/Move.h"
#include "customization/OrderManager.h"
#include "customization/Sticker.h"
#include "platform/graphics/Animation.h"
#include "platform/graphics/Components.h"
#include "platform/graphics/Decal.h"
#include "platform/runtime/Registry.h"

namespace kb {

void registerStickers(Registry& r) {
  // The list, the count and the loaded state are bound with property() instead of field(), which
  // gives them names different from their members where needed: "_stickerSpecs" is backed by
  // listJson.
  r.add<Sticker>("Sticker")
      .field("_stickerPrice", &Sticker::_stickerPrice)
      .field("_stickerPay", &Sticker::_stickerPay)
      .field("_maxStickers", &Sticker::_maxStickers)
      .field("i", &Sticker::i)
      .field("_num", &Sticker::_num)
      .field("_stickerNames", &Sticker::_stickerNames)
      .field("_spawnPos", &Sticker::_spawnPos)
      .field("_spawnedPos", &Sticker::_spawnedPos)
      .field("_loadSticker", &Sticker::_loadSticker)
      .field("_stickerMask", &Sticker::_stickerMask)
      .field("Car_Item_Name", &Sticker::Car_Item_Name)
      .field("CarPart", &Sticker::CarPart)
      .field("Car_Name", &Sticker::Car_Name)
      .property("_stickerSpecs", &Sticker::listJson)
      .property("stickerCount", &Sticker::stickerCount)
      .property("loaded", &Sticker::loaded)
      .opFn("LoadAll", 0, [](Sticker& s, std::span<const Value>) -> std::optional<Value> {
        // s.LoadAll() only produces the coroutine; StartCoroutine is what runs it, under the name
        // "LoadAll". Binding the method directly would hand the coroutine back without starting
        // it.
        s.StartCoroutine("LoadAll", s.LoadAll());
        // The empty value goes back as soon as the coroutine has been started, so a caller must
        // not take the return as a sign that the stickers are there.
        return Value();
      })
      .op("SaveAll", &Sticker::SaveAll)
      .op("SpawnSticker", &Sticker::SpawnSticker)
      .op("Find", &Sticker::Find)
      .op("SetLoaded", &Sticker::SetLoaded)
      .op("AddSticker", &Sticker::AddSticker)
      .op("EditSticker", &Sticker::EditSticker)
      .op("CloseEdit", &Sticker::CloseEdit)
      .op("DeleteSticker", &Sticker::DeleteSticker)
      .op("DeleteAll", &Sticker::DeleteAll);
  // Rescale and Rotate are bound on BuySticker as well, each to its own class's method.
  r.add<Move>("Move")
      .field("_camera", &Move::_camera)
      .field("_mask", &Move::_mask)
      .field("_sticker", &Move::_sticker)
      .field("_decal", &Move::_decal)
      .op("Rescale", &Move::Rescale)
      .op("Rotate", &Move::Rotate);
  // EditSticker exists on Sticker too, while removal is called RemoveSticker here and
  // DeleteSticker there.
  r.add<OrderManager>("OrderManager")
      .field("_panel", &OrderManager::_panel)
      .field("_stickerBtn", &OrderManager::_stickerBtn)
      .field("_stickerName", &OrderManager::_stickerName)
      .field("_stickerNum", &OrderManager::_stickerNum)
      .op("RemoveSticker", &OrderManager::RemoveSticker)
      .op("EditSticker", &OrderManager::EditSticker)
      .op("Destroy", &OrderManager::Destroy)
      .op("DisableSticker", &OrderManager::DisableSticker);
  // SpawnSticker, AddSticker, CloseEdit and DeleteAll repeat operation names of Sticker. The
  // lookup is the other way round: it is FindSticker here and plain Find on Sticker.
  r.add<BuySticker>("BuySticker")
      .field("_sticker", &BuySticker::_sticker)
      .field("_layerMask", &BuySticker::_layerMask)
      .field("_layerGlass", &BuySticker::_layerGlass)
      .field("_layerBody", &BuySticker::_layerBody)
      .field("_tpsCam", &BuySticker::_tpsCam)
      .field("_stickerPnl", &BuySticker::_stickerPnl)
      .field("_customizeBtn", &BuySticker::_customizeBtn)
      .field("_addedStickersPnl", &BuySticker::_addedStickersPnl)
      .field("_editStickerPnl", &BuySticker::_editStickerPnl)
      .field("_addStickerPnl", &BuySticker::_addStickerPnl)
      .field("_selectStickerPnl", &BuySticker::_selectStickerPnl)
      .field("_editstickerbtn", &BuySticker::_editstickerbtn)
      .op("CameraMode", &BuySticker::CameraMode)
      .op("Close", &BuySticker::Close)
      .op("OpenCat", &BuySticker::OpenCat)
      .op("DestroyPnls", &BuySticker::DestroyPnls)
      .op("ChangeLayer", &BuySticker::ChangeLayer)
      .op("SpawnSticker", &BuySticker::SpawnSticker)
      .op("Rescale", &BuySticker::Rescale)
      .op("Rotate", &BuySticker::Rotate)
      .op("AddSticker", &BuySticker::AddSticker)
      .op("OpenEditPnl", &BuySticker::OpenEditPnl)
      .op("CloseEdit", &BuySticker::CloseEdit)
      .op("DeleteAll", &BuySticker::DeleteAll)
      .op("BuyStickers", &BuySticker::BuyStickers)
      .op("RefreshData", &BuySticker::RefreshData)
      .op("FindSticker", &BuySticker::FindSticker);
}

}  // namespace kb
