#pragma once
// The sticker shop in the garage: the layer choice (body or glass), the catalogue's tabs, the
// flow panels (pick a sticker, place and scale it, the list of added ones), the bill and the buy
// button, which pays the bill and stores the car's list.
#include <cstdint>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace kb {

class Registry;

class AnimatorComponent;
class Camera;
class Sticker;
class TCoin;
class TextPrice;
namespace ui {
class Slider;
}

class BuySticker : public Component {
 public:
  TextPrice* _priceTXT = nullptr;       // the bill
  Sticker* _sticker = nullptr;          // the scene's car sticker list, looked up every frame
  int32_t _layerMask = 0;               // the chosen layer
  int32_t _layerGlass = 0, _layerBody = 0;
  GameObject* _tpsCam = nullptr;        // the outside camera
  AnimatorComponent* _camAnimator = nullptr;  // the sticker camera's animator
  Camera* _camera = nullptr;
  std::vector<GameObject*> _catPnls;    // the catalogue's tab panels
  GameObject* _stickerPnl = nullptr;    // the shop panel
  GameObject* _customizeBtn = nullptr;  // the workshop's button
  GameObject* _addedStickersPnl = nullptr;  // holds the list buttons
  GameObject* _editStickerPnl = nullptr, * _addStickerPnl = nullptr, * _selectStickerPnl = nullptr;
  GameObject* _editstickerbtn = nullptr;
  TCoin* PriceTXT = nullptr;            // the wallet
  GameObject* _addBtn = nullptr;        // confirms a new sticker (hidden while one is edited)
  GameObject* _bodyLayerBtn = nullptr;  // shown for cars that take body stickers (their BodyVinyl slot)
  GameObject* _glassLayerBtn = nullptr; // shown for cars that take window stickers (WindowVinyl)
  int listColumns = 3;                  // list buttons per row
  Vec2 listCell{124, 62};               // reference pixels a list button takes
  std::vector<GameObject*> pointerBlockers;  // panels where a touch is meant for the shop, not the car
  ui::Slider* _scaleSlider = nullptr;   // set to the sticker's size whenever another sticker comes under placement
  ui::Slider* _rotateSlider = nullptr;  // back to 0 then: a turn counts from the sticker's pose as it is
  GameObject* _fullPnl = nullptr;       // the notice shown when the car carries all the stickers it can

  void CameraMode(bool isShop);
  void Close();
  void OpenCat(GameObject* Pnl);
  void DestroyPnls();
  void ChangeLayer(bool Bodylayer);
  void SpawnSticker(int32_t StickerNum);
  void Rescale(float value);
  void Rotate(float value);
  void AddSticker();
  void OpenEditPnl();
  void CloseEdit();
  void DeleteAll();
  void BuyStickers();
  void RefreshData();
  void FindSticker();
  void ArrangeList();                   // lays the list buttons out in rows
  void OfferLayers();                   // the layer buttons the car's slots allow; the choice moves to one of them

  void awake() override;
  void update() override;

 private:
  bool refuseFull();                    // shows the notice and plays the refusal when the car is full
  GameObject* lastPlacing_ = nullptr;
};

void registerBuySticker(Registry& r);  // the registered names of the types above

}  // namespace kb
