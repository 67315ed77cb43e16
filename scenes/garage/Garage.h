#pragma once
// What the garage's panel builders hand each other. buildGarageScene (scenes/GarageScene.cpp)
// calls them in a fixed order: the order in which they create their objects is the order of the
// canvas's children, which the menu and the test scripts rely on, so a new panel goes where it
// should appear, not wherever is handy.
#include <string>
#include <vector>

#include "content/Cars.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Build.h"

namespace kb {
class AudioSource;
class ChangeProfile;
class LevelXp;
class TCoin;
class TextPrice;
class Tuning;
class UiManager;
class selectplayer;
}  // namespace kb

namespace kb::build::garage {

// The strip across the top: avatar with the level, player name, title and wallet.
struct Header {
  GameObject* panel = nullptr;
  ui::Image* avatar = nullptr;
  ui::Text* name = nullptr;
  LevelXp* level = nullptr;    // the level badge on the avatar and the bar under the name
  TCoin* wallet = nullptr;
  TextPrice* price = nullptr;  // the purchase sounds and the insufficient-funds notice
};

// The scene under construction and what has been built so far that later panels wire to.
struct Garage {
  Scene& s;
  GameObject& canvas;
  const content::CarTable& table;
  GameObject* spawnPoint = nullptr;  // the turntable's object; the car stands on it
  Header header = {};
  UiManager* ui = nullptr;           // the menu controller: at most one panel open
  AudioSource* sound = nullptr;      // the menu's sound player, shared by every panel
  GameObject* fundsNotice = nullptr;  // "not enough coins", shared by the roster and both shops
  std::vector<ui::Button*> menuButtons = {};  // the main menu's six, left to right
  selectplayer* roster = nullptr;
  Tuning* tuning = nullptr;
  ChangeProfile* profile = nullptr;
};

extern const std::vector<std::string> kAvatars;  // sprite names of the faces a player can pick

// [SECTION] small pieces every panel uses
void show(GameObject& o, bool on);
// The round back button at a panel's top left, calling target's operation op.
GameObject& closeButton(Scene& s, GameObject& parent, Component& target, const char* op);

// [SECTION] the panels, in the order buildGarageScene calls them
void showroom(Scene& s);                    // Showroom.cpp: room, lights, camera
GameObject& spawnPoint(Scene& s);           // Showroom.cpp: the turntable
Header header(Scene& s, GameObject& canvas);  // Header.cpp
void fundsNotice(Garage& g);                // Notices.cpp: "Shop"; also the header's purchase sounds
GameObject& mainMenu(Garage& g);            // MainMenu.cpp: the menu row and the exit button
GameObject& roster(Garage& g);              // Roster.cpp: "CarBuy" and the roster controller
GameObject& tuningShop(Garage& g);          // TuningShop.cpp: bars, kits and the result dialog
GameObject& handlingEditor(Garage& g);      // HandlingEditor.cpp: its tab on the tuning shop, the customizer
struct BarRanges {
  float engine = 0, brake = 0, speed = 0;   // the ends of the power bars: rpm, N·m, km/h
};
BarRanges barRanges(const content::CarTable& table);  // TuningShop.cpp: the roster's fully tuned maxima
GameObject& afterMarket(Garage& g);         // AfterMarket.cpp
GameObject& driveStart(Garage& g);          // DriveStart.cpp: "StartGame"

struct Placeholders {
  GameObject* customShop = nullptr;
  GameObject* customStart = nullptr;
  GameObject* screenShot = nullptr;
  GameObject* customCamera = nullptr;
};
Placeholders placeholders(Garage& g);       // Placeholders.cpp: the workshop, and photo mode in its place

struct Workshop {
  GameObject* shop = nullptr;    // "CustomShop", carrying the workshop's CustomizePanel
  GameObject* start = nullptr;   // "CustomStart", under it
  GameObject* camera = nullptr;  // "CustomCamera": the workshop's camera rig
};
Workshop workshop(Garage& g);               // Workshop.cpp: the workshop screen and its cameras
GameObject& photoMode(Garage& g);           // Photo.cpp: "ScreenShot", its camera and wiring
// Catalogue.cpp: the slot panels and the catalogue buttons ("CustomizeButtons", "CHCustomizeButtons")
void catalogues(Garage& g, GameObject& workshop);
void stickers(Garage& g, GameObject& workshop);  // Stickers.cpp: the sticker shop and its "StickerBtn" in the workshop

void profilePanel(Garage& g);               // Profile.cpp: the profile controller and its panel
GameObject& welcome(Garage& g);             // Profile.cpp: the first-start panel

// Settings.cpp: the settings panel (hidden) and the header's button that opens it; photo mode is
// the panel the settings open and close.
GameObject& settings(Garage& g, GameObject* photoMode);

struct Notices {
  GameObject* mostBuyCar = nullptr;
  GameObject* startPanel = nullptr;
};
Notices notices(Garage& g);                 // Notices.cpp: "buy a car first", the start overlay
void saveFolderNotice(Garage& g);           // Notices.cpp: "progress is not saved", on a folder that cannot be written

// [SECTION] the online pages and the music
GameObject& giftCode(Garage& g);            // GiftCode.cpp: the page and the profile's button that opens it
GameObject& socialPage(Garage& g);          // Social.cpp: the page and the header's button that opens it
void serverMessage(Garage& g);              // ServerMessage.cpp: the update notice and the server's message
void garageMusic(Garage& g);                // Music.cpp

}  // namespace kb::build::garage
