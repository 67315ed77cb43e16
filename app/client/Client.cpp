#include "app/client/Client.h"

#include "app/runner/GameHooks.h"
#include "app/runner/Runner.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <utility>
#include <iostream>

#include "app/client/Backdrop.h"
#include "app/client/FilePickerView.h"
#include "app/client/Fonts.h"
#include "app/client/Gallery.h"
#include "app/client/HouseAdView.h"
#include "app/client/Overlay.h"
#include "app/client/PhotoCapture.h"
#include "app/client/SdlInput.h"
#include "app/client/Stats.h"
#include "app/client/UiRenderer.h"
#include "app/client/Window.h"
#include "app/client/WorldTexts.h"
#include "app/gl/GlRenderer.h"
#include "app/gl/ScreenCapture.h"
#include "platform/audio/Music.h"
#include "platform/audio/SdlOutput.h"
#include "platform/graphics/Collect.h"
#include "platform/graphics/Register.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/net/LinkOpener.h"
#include "platform/net/WebClient.h"
#include "platform/services/FilePicker.h"
#include "platform/runtime/Registry.h"
#include "platform/services/Gallery.h"
#include "platform/services/HouseAds.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Widgets.h"

namespace kb {

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Hooks the client into the engine's frame: it draws in the engine's draw step (after the late
// updates, before the end-of-frame waits, so a routine waiting for the end of the frame finds
// the picture finished) and times the fixed steps.
class ClientSystem : public EngineSystem {
 public:
  ClientSystem(client::Window& w, const client::Fonts& f, client::SdlInput& in) : window(w), fonts(f), input(in), ui(f) {}
  bool drawing = true;

  void fixedStep(Engine&, float) override { lastFixedStep = Clock::now(); }

  void draw(Engine& e) override {
    if (!drawing) return;  // a --prepare script runs its frames undrawn
    // moving bodies are drawn between their last two physics steps, the logic keeps the step's pose
    const DrawnPoseScope drawn(e);
    const int w = window.drawableWidth(), h = window.drawableHeight();
    Scene* scene = e.activeScene();
    const float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
    // The gallery, while shown, takes the UI's place (and its input) over the game's canvases.
    Scene* uiScene = gallery ? &gallery->scene() : scene;
    const Vec2 windowSize{static_cast<float>(window.width()), static_cast<float>(window.height())};
    bool picture = false;  // the 3D picture of the scene's own camera is on screen
    if (uiScene && ui.coversScreen(*uiScene, windowSize)) {
      // A loading screen hides the 3D picture: clearing is all it needs, which keeps slow
      // machines quick through the loads.
      glViewport(0, 0, w, h);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      figures.drawCalls = 0;
      figures.shadowMapSize = 0;
      figures.triangles = 0;
    } else {
      const bool hasCamera = scene && collectFrameScene(*scene, aspect, frame);
      if (!scene) frame.clear();
      // A scene without a camera of its own (menus, the garage until its showroom exists)
      // stands in the client's showroom.
      if (!hasCamera) backdrop.fill(frame, e.time().unscaledTime);
      picture = hasCamera && !gallery;
      renderer.draw(frame, w, h);
      figures.drawCalls = renderer.stats().drawCalls;
      figures.shadowMapSize = renderer.stats().shadowMapSize;
      figures.triangles = renderer.stats().triangles;
    }

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    if (picture) client::drawWorldTexts(*scene, frame.camera, ImGui::GetBackgroundDrawList(), {display.x, display.y}, fonts);
    // The file picker, while open, takes the pointer and the keys from the game's UI under it.
    services::InGameFilePicker& picker = services::inGameFilePicker(e);
    const bool picking = picker.isOpen();
    // a house advertisement covers the game and takes its input until it is closed
    const bool advert = services::houseAdsInstalled(e) && services::houseAds(e).showing();
    // and, as on a phone where the advertisement's screen sends the game to the background, the
    // game's clock stands still under it (the advertisement's countdown runs on real time)
    if (advert != pausedForAdvert) {
      if (advert) {
        scaleBeforeAdvert = e.time().timeScale;
        e.time().timeScale = 0;
      } else {
        e.time().timeScale = scaleBeforeAdvert;
      }
      pausedForAdvert = advert;
    }
    if (uiScene) {
      outcome = ui.draw(*uiScene, ImGui::GetBackgroundDrawList(), {display.x, display.y},
                        picking || advert ? client::UiInput{} : input.ui());
      figures.uiWidgets = outcome.widgets;
    }
    if (picking) pickerAction = client::drawFilePicker(picker, fonts, display.x, display.y, input.ui().escape);
    if (advert) client::drawHouseAd(services::houseAds(e), fonts, display.x, display.y, input.ui().escape);
    if (showOverlay)
      client::drawOverlay(overlayFigures, overlayFrames, scene ? std::to_string(scene->buildIndex()) + " " + scene->name() : "none",
                          fonts.overlay());
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    const auto photoStart = Clock::now();
    if (capture.pending()) drawPhoto(e, w, h, aspect);
    const double photoMs = msSince(photoStart);
    if (photoMs > 0.5 && reportPhoto) std::cout << "photo frame drawn in " << photoMs << " ms\n";
    if (capture.poll() && reportPhoto) std::cout << "photo handed over in " << capture.lastMs << " ms of a frame\n";
  }

  // A photo asked for in this frame (by a control just pressed, too): the frame again, off
  // screen, the 3D picture with only the photo's overlay over it; it is read back in a later frame.
  void drawPhoto(Engine& e, int w, int h, float aspect) {
    if (!capture.beginPhotoFrame(w, h)) return;
    Scene* scene = e.activeScene();
    const bool hasCamera = scene && collectFrameScene(*scene, aspect, frame);
    if (!scene) frame.clear();
    if (!hasCamera) backdrop.fill(frame, e.time().unscaledTime);
    renderer.draw(frame, w, h);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    if (ImGui::GetIO().DeltaTime <= 0.0f) ImGui::GetIO().DeltaTime = 1e-4f;  // a second frame within the same tick
    ImGui::NewFrame();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    if (hasCamera) client::drawWorldTexts(*scene, frame.camera, ImGui::GetBackgroundDrawList(), {display.x, display.y}, fonts);
    if (GameObject* logo = capture.overlay(); logo && scene)
      ui.drawOnly(*scene, *logo, ImGui::GetBackgroundDrawList(), {display.x, display.y});
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    capture.endPhotoFrame();
  }

  client::Window& window;
  const client::Fonts& fonts;
  client::SdlInput& input;
  client::UiRenderer ui;
  client::PhotoCapture capture;
  bool reportPhoto = false;  // --photo: print what the read-back costs
  client::Backdrop backdrop;
  gl::GlRenderer renderer;
  render::FrameScene frame;
  client::UiOutcome outcome;
  client::FrameFigures figures, overlayFigures;
  int overlayFrames = 0;
  bool showOverlay = false;
  bool pausedForAdvert = false;
  float scaleBeforeAdvert = 1;
  std::unique_ptr<client::Gallery> gallery;  // the widget gallery while F2 shows it
  std::function<void()> pickerAction;         // what the player clicked in the file picker, run between frames
  Clock::time_point lastFixedStep{};
};

bool named(const char* variable) {
  const char* v = SDL_getenv(variable);
  return v && *v;
}

// With neither an X nor a Wayland display named, SDL would probe Wayland (which complains about
// XDG_RUNTIME_DIR) and then settle on its off-screen driver: the game would run unseen until
// killed. Only the console's KMS can still show a window then. A driver named in
// SDL_VIDEODRIVER is the player's own choice and is left alone.
bool displayNamed() { return named("DISPLAY") || named("WAYLAND_DISPLAY"); }
void keepToDriversThatShow() {
  if (!named("SDL_VIDEODRIVER") && !displayNamed()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "KMSDRM");
}
bool driverShows() {
  if (named("SDL_VIDEODRIVER")) return true;
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  return driver != "offscreen" && driver != "dummy";
}
std::string noDisplayReason() {
  if (!displayNamed() && !named("SDL_VIDEODRIVER")) return "DISPLAY and WAYLAND_DISPLAY are not set";
  return SDL_GetError();
}

GLuint fontAtlasTexture = 0;

// The interface's backend would upload the glyph atlas as RGBA, four bytes a texel (16 MB for
// ours, kept twice: in memory and in the driver). The glyphs need one: the atlas goes up as a
// one-channel texture that reads as white with the glyph's coverage as alpha, and the memory
// copies are freed once it is up.
void uploadFontAtlas() {
  ImGuiIO& io = ImGui::GetIO();
  ImGui_ImplOpenGL3_CreateDeviceObjects();   // the shader, and the backend's own RGBA atlas
  ImGui_ImplOpenGL3_DestroyFontsTexture();   // which goes again at once
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
  glGenTextures(1, &fontAtlasTexture);
  glBindTexture(GL_TEXTURE_2D, fontAtlasTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(fontAtlasTexture)));
  io.Fonts->ClearTexData();
}

void startImGui(client::Window& window, client::Fonts& fonts) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the overlay is worth a file in the player's folder
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  ImGui::StyleColorsDark();
  std::string error;
  if (!fonts.load(&error)) log::line("client: " + error);
  ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.context());
  ImGui_ImplOpenGL3_Init(window.gles() ? "#version 300 es" : "#version 330 core");
  uploadFontAtlas();
}

void stopImGui() {
  if (fontAtlasTexture != 0) glDeleteTextures(1, &fontAtlasTexture);
  fontAtlasTexture = 0;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

// Hands the window's events to ImGui and the input; false once the player closes the game.
// A minimised window or a phone sending the game to the background pauses it.
bool pollEvents(Engine& engine, client::SdlInput& sdlInput) {
  bool running = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    sdlInput.handle(e);
    if (e.type == SDL_QUIT) running = false;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.setPaused(true);
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESTORED) engine.setPaused(false);
    if (e.type == SDL_APP_WILLENTERBACKGROUND) engine.setPaused(true);
    if (e.type == SDL_APP_DIDENTERFOREGROUND) engine.setPaused(false);
  }
  return running;
}

bool saveScreenshot(const std::string& file, client::Window& window, Engine& engine) {
  const gl::RgbImage picture = gl::captureFramebuffer(window.drawableWidth(), window.drawableHeight());
  std::string error;
  if (!gl::savePng(file, picture, &error)) {
    std::cerr << "khiaban: " << error << "\n";
    return false;
  }
  std::cout << "screenshot " << file << " (" << picture.width << "x" << picture.height << ") after "
            << engine.time().unscaledTime << " s, scene " << engine.activeSceneIndex() << "\n";
  return true;
}

// --photo: the photo path as a player walks it. At the given time the scene's photo button (the
// garage menu's, or the city settings') is pressed, opening photo mode; half a second later the
// photo is taken.
void photoCheck(Engine& engine, double seconds, int& step) {
  const double now = engine.time().unscaledTime;
  Scene* scene = engine.activeScene();
  if (!scene || step >= 2) return;
  if (step == 0 && now >= seconds) {
    step = 1;
    for (const auto& o : scene->objects())  // the menu may be hidden behind a first-start panel
      if (o->name == "Btn_ScreenShot" || o->name == "Btn_Photo")  // the garage menu's, the city settings'
        if (auto* button = o->GetComponent<ui::Button>()) button->onClick.fire();
  } else if (step == 1 && now >= seconds + 0.5) {
    step = 2;
    for (const auto& o : scene->objects())
      for (const auto& c : o->components())
        if (const TypeInfo* t = engine.registry().of(*c); t && t->name == "ScreenShot") {
          if (!o->activeInHierarchy()) break;
          if (const OperationInfo* op = t->operation("TakeScreenShot")) op->call(*c, {});
          std::cout << "photo taken after " << now << " s, scene " << engine.activeSceneIndex() << "\n";
          return;
        }
    std::cout << "photo: the scene has no open photo mode\n";
  }
}

struct SdlSession {
  bool ok = false;
  explicit SdlSession(Uint32 flags) : ok(SDL_Init(flags) == 0) {}
  ~SdlSession() { SDL_Quit(); }
};

}  // namespace

int runClient(const ParsedArgs& args) {
  std::string error;
  std::unique_ptr<Game> game = Game::start(args.game, &error);
  if (!game) {
    std::cerr << "khiaban: " << error << "\n";
    return 3;
  }
  const Config& config = game->config();
  Engine& engine = game->engine();
  int status = 0;
  {
    keepToDriversThatShow();
    SdlSession sdl(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    client::Window window;
    const bool shows = sdl.ok && driverShows();
    if (!shows || !window.open("Khiaban", config.windowWidth, config.windowHeight, config.fullscreen,
                               config.vsync && !args.screenshotFile, &error, args.gles)) {
      std::cerr << "khiaban: " << (shows ? error : "no display (" + noDisplayReason() + ")")
                << "; run with --headless, or under xvfb-run on a machine without a screen\n";
      game->shutdown();
      return 1;
    }
    std::cout << "graphics: " << reinterpret_cast<const char*>(glGetString(GL_VERSION)) << "\n";
    SDL_StopTextInput();  // typed text flows only while a field is being edited

    client::Fonts fonts;
    startImGui(window, fonts);

    client::SdlInput sdlInput(input::of(engine));
    auto system = std::make_unique<ClientSystem>(window, fonts, sdlInput);
    if (!system->renderer.init(&error)) {
      std::cerr << "khiaban: " << error << "\n";
      status = 1;
    }

    audio::SdlOutput sound;
    SoundSystem& soundSystem = SoundSystem::of(engine);
    soundSystem.mixer().setMasterVolume(config.masterVolume);
    soundSystem.deviceDriven = sound.open(soundSystem.mixer());

    system->capture.dataFolder = game->dataDir();
    system->reportPhoto = args.photoSeconds.has_value();
    services::setScreenCapture(engine, &system->capture);
    services::folderGallery(engine).root.clear();  // the player's own pictures folder
    services::folderGallery(engine).background = true;  // the PNG is encoded off the frame
    engine.addSystem(system.get());
    // The window's game talks to the configured web server and opens links in the browser.
    std::unique_ptr<net::WebClient> web = net::WebClient::network(config);
    net::setWeb(engine, web.get());
    engine.addSystem(web.get());
    net::SystemLinkOpener browser;
    net::setLinks(engine, &browser);
    audio::prepareGarageLoops();  // the garage's music renders while the start scene shows
    // the file picker opens where the radio's music is, until the player picks elsewhere
    services::inGameFilePicker(engine).startFolder = config.musicFolder;
    if (status == 0) engine.loadSceneNow(args.startScene);
    // --prepare: a script sets the scene up (a mission started, a car placed) before anything is drawn
    double shownFrom = 0;
    if (status == 0 && args.prepareScript) {
      Runner runner(engine, game->prefs(), game->secure(), std::cout, args.game.fps);
      runner.hooks = gameRunnerHooks(engine);
      system->drawing = false;
      if (runner.runFile(*args.prepareScript) != 0) status = 1;
      system->drawing = true;
      shownFrom = engine.time().unscaledTime;
    }

    client::Stats stats;
    int photoStep = 0;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    bool running = status == 0;
    while (running) {
      const Clock::time_point frameStart = Clock::now();
      sdlInput.beginFrame();
      if (!pollEvents(engine, sdlInput)) break;
      sdlInput.endFrame({static_cast<float>(window.width()), static_cast<float>(window.height())},
                        std::chrono::duration<double>(frameStart - start).count(),
                        system->ui.holdsKeyboard() || services::inGameFilePicker(engine).isOpen());
      input::Input& in = input::of(engine);
      in.setPointerOverUi(system->outcome.pointerOverUi);  // as the interface was laid out last frame
      if (in.rawPressed(SDLK_F11)) window.toggleFullscreen();
      if (in.rawPressed(SDLK_F3)) system->showOverlay = !system->showOverlay;
      if (in.rawPressed(SDLK_F2)) system->gallery = system->gallery ? nullptr : std::make_unique<client::Gallery>();

      // Real time drives the frame; the engine cuts a long frame and runs the fixed steps itself.
      const double dt = std::chrono::duration<double>(frameStart - last).count();
      last = frameStart;
      system->lastFixedStep = frameStart;
      const Clock::time_point engineStart = Clock::now();
      engine.frame(dt > 0 ? dt : 1.0 / 60.0);
      system->figures.physicsMs = std::chrono::duration<double, std::milli>(system->lastFixedStep - engineStart).count();
      if (system->figures.physicsMs < 0) system->figures.physicsMs = 0;
      if (engine.quitRequested()) running = false;
      if (system->pickerAction) std::exchange(system->pickerAction, nullptr)();

      if (system->outcome.editingText != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (system->outcome.editingText) SDL_StartTextInput();
        else SDL_StopTextInput();
      }

      if (args.photoSeconds) photoCheck(engine, *args.photoSeconds, photoStep);
      if (args.screenshotSeconds && args.screenshotFile && engine.time().unscaledTime >= shownFrom + *args.screenshotSeconds) {
        if (!saveScreenshot(*args.screenshotFile, window, engine)) status = 1;
        running = false;
      }
      if (running && args.runSeconds && engine.time().unscaledTime >= shownFrom + *args.runSeconds) {
        std::cout << "window run: " << *args.runSeconds << " s, scene " << engine.activeSceneIndex() << "\n";
        running = false;
      }
      window.swap();
      // A minimised window shows nothing: no need to spin through frames at full speed.
      if (SDL_GetWindowFlags(window.sdl()) & SDL_WINDOW_MINIMIZED) SDL_Delay(50);

      system->figures.frameMs = msSince(frameStart);
      stats.add(system->figures, std::chrono::duration<double>(Clock::now() - start).count());
      if (stats.secondDone()) {
        system->overlayFigures = stats.summary();
        system->overlayFrames = stats.framesInSummary();
        if (args.stats) {
          Scene* s = engine.activeScene();
          std::cout << stats.line(s ? std::to_string(s->buildIndex()) + " " + s->name() : "none") << std::endl;
        }
      }
    }
    if (args.stats) std::printf("stats: median frame %.2f ms over the run\n", stats.overallMedianFrameMs());

    engine.removeSystem(system.get());
    engine.removeSystem(web.get());
    net::setWeb(engine, nullptr);
    net::setLinks(engine, nullptr);
    services::setScreenCapture(engine, nullptr);
    sound.close();
    soundSystem.deviceDriven = false;
    system->renderer.shutdown();
    stopImGui();
    system.reset();
    window.close();
  }
  game->shutdown();  // persists and closes the stores
  return status;
}

}  // namespace kb
