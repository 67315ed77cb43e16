// Gathering a scene into a frame's draw list: what is left out, where things are, which camera draws.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/graphics/Animation.h"
#include "platform/graphics/Collect.h"
#include "platform/graphics/Components.h"
#include "platform/graphics/Quality.h"
#include "platform/render/DrawPlan.h"
#include "platform/render/MeshBuilders.h"
#include "platform/runtime/Engine.h"

using namespace kb;

namespace {

// One engine with an empty scene 0; the test body builds into it.
struct World {
  // The engine owns the scene, so the raw scene pointer below it is good only while this World
  // lives.
  Engine engine;
  Scene* scene = nullptr;
  // One mesh and one material serve every renderer the helper makes. The batching test depends on
  // this, since two equal but separate meshes would not be the same pointer.
  MeshPtr cube = std::make_shared<render::Mesh>(render::box({1, 1, 1}));
  MaterialPtr paint = std::make_shared<render::Material>("Paint");
  // Scene 0 has an empty builder, so a new World holds no camera. Tests that add none therefore
  // collect without a view to cull against.
  World() {
    engine.registerScene(0, "Test", [](Scene&) {});
    engine.loadSceneNow(0);
    scene = engine.activeScene();
  }
  // Returns the component rather than its object, so a test can switch off either one: setEnabled
  // on the result, or SetActive through gameObject().
  MeshRenderer& renderer(const std::string& name, GameObject* parent = nullptr) {
    auto* r = scene->create(name, parent).AddComponent<MeshRenderer>();
    r->mesh = cube;
    r->sharedMaterials = {paint};
    return *r;
  }
  Camera& camera(const std::string& name, float depth) {
    auto* c = scene->create(name).AddComponent<Camera>();
    c->depth = depth;
    return *c;
  }
};

// Distance under 1e-4 rather than equality, because rotated positions pass through float sines and
// cosines.
bool near(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-4f; }

TEST(Collect, LeavesOutInactiveObjectsAndDisabledComponents) {
  World w;
  // Each renderer after this one fails for a single reason of its own (object inactive, component
  // disabled, parent inactive, no mesh), so one extra item means one broken check.
  w.renderer("Shown");
  w.renderer("Hidden").gameObject().SetActive(false);
  w.renderer("Off").setEnabled(false);
  GameObject& folder = w.scene->create("Folder");
  // The child itself stays active and enabled. Only its parent is switched off, so this fails if
  // activity is read from the object alone.
  w.renderer("InHiddenFolder", &folder);
  folder.SetActive(false);
  w.renderer("NoMesh").mesh = nullptr;

  auto* lamp = w.scene->create("Lamp").AddComponent<Light>();
  auto* switchedOff = w.scene->create("Dark").AddComponent<Light>();
  // The component stays enabled here; it is the flag inside the light data that must keep it out
  // of the frame.
  switchedOff->light.enabled = false;
  auto* smoke = w.scene->create("Smoke").AddComponent<ParticleSystemComponent>();
  w.scene->create("Glow").AddComponent<ProjectorComponent>()->setEnabled(false);

  const render::FrameScene f = collectFrameScene(*w.scene, 16.0f / 9.0f);
  ASSERT_EQ(f.items.size(), 1u);
  EXPECT_EQ(f.items[0].mesh, w.cube.get());
  EXPECT_EQ(f.items[0].material, w.paint.get());
  ASSERT_EQ(f.lights.size(), 1u);
  EXPECT_EQ(f.lights[0].light, &lamp->light);
  ASSERT_EQ(f.particles.size(), 1u);
  EXPECT_EQ(f.particles[0].system, &smoke->system);
  EXPECT_TRUE(f.projectors.empty());
}

TEST(Collect, WorldPosesFollowTheParents) {
  World w;
  GameObject& car = w.scene->create("Car");
  car.transform.localPosition = {10, 0, 0};
  car.transform.setLocalEulerAngles({0, 90, 0});
  car.transform.localScale = {2, 2, 2};
  MeshRenderer& wheel = w.renderer("Wheel", &car);
  // Traced through the parent: (0,0,1) scaled by 2 is (0,0,2), turned 90 degrees about Y it is
  // (2,0,0), and moved by the car's position it is (12,0,0).
  wheel.gameObject().transform.localPosition = {0, 0, 1};
  auto* headlight = w.scene->create("Headlight", &car).AddComponent<Light>();

  const render::FrameScene f = collectFrameScene(*w.scene, 0.0f);
  ASSERT_EQ(f.items.size(), 1u);
  const glm::mat4 expected = car.transform.localToWorld() * wheel.gameObject().transform.localMatrix();
  const glm::vec3 wheelAt = glm::vec3(f.items[0].world[3]);
  EXPECT_TRUE(near(wheelAt, glm::vec3(expected[3])));
  EXPECT_TRUE(near(wheelAt, {12, 0, 0}));  // one unit ahead of a car turned to +X, scaled by two
  // Column 0 is the item's X axis. Its length of 2 shows that the parent's scale reaches the
  // child's axes and not just its position.
  EXPECT_NEAR(glm::length(glm::vec3(f.items[0].world[0])), 2.0f, 1e-4f);
  ASSERT_EQ(f.lights.size(), 1u);
  // The headlight has no rotation of its own, so the direction comes from the car. It must also be
  // normalized, or the car's scale would make it (2,0,0).
  EXPECT_TRUE(near(f.lights[0].direction, {1, 0, 0}));  // the light shines along its object's +Z
  (void)headlight;
}

TEST(Collect, TheEnabledCameraWithTheHighestDepthDraws) {
  World w;
  // With no camera the lookup gives null and the three-argument collect reports false, so a caller
  // can tell that there is no view to draw.
  EXPECT_EQ(activeCamera(*w.scene), nullptr);
  render::FrameScene f;
  EXPECT_FALSE(collectFrameScene(*w.scene, 1.5f, f));

  Camera& low = w.camera("Low", 0);
  // First and Tie share depth 5, and the one created earlier is expected to win, so the order of
  // these two lines matters.
  Camera& first = w.camera("First", 5);
  w.camera("Tie", 5);
  // Off at 9 and Hidden at 8 both outrank depth 5. If either filter were missing, that camera
  // would be chosen instead of First.
  Camera& off = w.camera("Off", 9);
  off.setEnabled(false);
  Camera& hidden = w.camera("Hidden", 8);
  hidden.gameObject().SetActive(false);
  EXPECT_EQ(activeCamera(*w.scene), &first);

  first.gameObject().transform.localPosition = {1, 2, 3};
  first.gameObject().transform.localScale = {4, 4, 4};  // scale must not distort the view
  first.lens.fieldOfView = 40;
  EXPECT_TRUE(collectFrameScene(*w.scene, 1.5f, f));
  EXPECT_TRUE(near(f.camera.position, {1, 2, 3}));
  EXPECT_FLOAT_EQ(f.camera.camera.fieldOfView, 40);
  EXPECT_TRUE(near(glm::vec3(f.camera.view * glm::vec4(1, 2, 3, 1)), {0, 0, 0}));
  // The check above cannot notice scale, because the camera's own position maps to the origin
  // either way. This one can: a scale of 4 left in the inverse would make this column 0.25 long.
  EXPECT_NEAR(glm::length(glm::vec3(f.camera.view[0])), 1.0f, 1e-4f);

  // One camera of depth 5 goes by its component and the other by its object, which leaves Low at
  // depth 0 as the only candidate.
  first.setEnabled(false);
  w.scene->find("Tie")->SetActive(false);
  EXPECT_EQ(activeCamera(*w.scene), &low);
}

TEST(Collect, SubmeshesTakeTheirMaterialsAndTheLastOneRepeats) {
  World w;
  render::MeshData three = render::box({1, 1, 1});
  const render::MeshData piece = render::box({0.5f, 0.5f, 0.5f});
  // Each append with true adds a submesh of its own instead of merging into the box, which makes
  // three with the original.
  three.append(piece, glm::mat4(1.0f), true);
  three.append(piece, glm::translate(glm::mat4(1.0f), {0, 1, 0}), true);
  MeshRenderer& r = w.renderer("Car");
  r.mesh = std::make_shared<render::Mesh>(three);
  auto glass = std::make_shared<render::Material>("Glass");
  // Two materials for three submeshes: 0 takes paint, 1 takes glass, and 2 is past the end of the
  // list, so it takes the last entry, glass again.
  r.sharedMaterials = {w.paint, glass};

  render::FrameScene f = collectFrameScene(*w.scene, 0.0f);
  ASSERT_EQ(f.items.size(), 3u);
  EXPECT_EQ(f.items[0].material, w.paint.get());
  EXPECT_EQ(f.items[1].material, glass.get());
  EXPECT_EQ(f.items[2].material, glass.get());
  EXPECT_EQ(f.items[2].submesh, 2);

  r.sharedMaterials.clear();  // a mesh without materials still shows
  f = collectFrameScene(*w.scene, 0.0f);
  ASSERT_EQ(f.items.size(), 3u);
  EXPECT_EQ(f.items[0].material, &fallbackMaterial());
}

TEST(Collect, RenderersSharingAMaterialDrawItsChangeTogether) {
  // The door and the bumper wear the body paint: repainting it through one of them repaints both,
  // in the frame's draw list and in the one batch they share.
  World w;
  w.camera("Eye", 0).gameObject().transform.localPosition = {0, 0, -6};  // looks along +Z at the car
  MeshRenderer& door = w.renderer("Door");
  w.renderer("Bumper").gameObject().transform.localPosition = {1.5f, 0, 0};
  collectFrameScene(*w.scene, 16.0f / 9.0f);  // a frame drawn before the repaint

  const auto before = w.paint->version();
  const glm::vec4 red{0.8f, 0.1f, 0.1f, 1.0f};
  // sharedMaterial() hands out the shared object itself, not a copy for this renderer. That is why
  // the version of w.paint moves and the bumper changes too.
  door.sharedMaterial()->setMainColor(red);
  door.sharedMaterial()->setFloat("_Smoothness", 0.92f);
  EXPECT_GT(w.paint->version(), before) << "the backend uploads a material again when its version moves";

  const render::FrameScene f = collectFrameScene(*w.scene, 16.0f / 9.0f);
  ASSERT_EQ(f.items.size(), 2u);
  for (const auto& item : f.items) {
    EXPECT_EQ(item.material->mainColor(), red);
    EXPECT_FLOAT_EQ(item.material->getFloat("_Smoothness"), 0.92f);
  }
  render::DrawPlan plan;
  // The plan takes one combined matrix. The projection stands on the left because glm multiplies
  // column vectors, so the view is applied first.
  plan.build(f, f.camera.camera.projection(16.0f / 9.0f) * f.camera.view);
  ASSERT_EQ(plan.opaque.size(), 1u) << "one mesh in one paint is one batch";
  EXPECT_EQ(plan.opaque[0].count, 2u);
  EXPECT_EQ(plan.opaque[0].material->mainColor(), red);
}

TEST(Collect, OutOfViewRenderersStayOnlyWhileTheirShadowCanReachTheView) {
  World w;
  w.camera("Eye", 0);  // at the origin looking along +Z
  w.renderer("Ahead").gameObject().transform.localPosition = {0, 0, 10};
  // This renderer and BehindCaster stand at the same place and differ only in castShadows.
  // FarBehindCaster does cast, but from 500 units back, so casting alone is not enough to stay.
  MeshRenderer& behind = w.renderer("BehindNoShadow");
  behind.gameObject().transform.localPosition = {0, 0, -10};
  behind.castShadows = false;
  w.renderer("BehindCaster").gameObject().transform.localPosition = {0, 0, -10};
  w.renderer("FarBehindCaster").gameObject().transform.localPosition = {0, 0, -500};

  const render::FrameScene f = collectFrameScene(*w.scene, 16.0f / 9.0f);
  std::vector<glm::vec3> at;
  for (const auto& i : f.items) at.push_back(glm::vec3(i.world[3]));
  // Items are expected in the order their objects were created, so the visible one comes first.
  ASSERT_EQ(at.size(), 2u);
  EXPECT_TRUE(near(at[0], {0, 0, 10}));
  EXPECT_TRUE(near(at[1], {0, 0, -10}));
}

TEST(Collect, TheSceneSettingsNameTheirSunOnlyWhileItShines) {
  World w;
  auto* holder = w.scene->create("Environment").AddComponent<RenderSettingsHolder>();
  auto* sun = w.scene->create("Sun").AddComponent<Light>();
  sun->light.type = render::LightType::Directional;
  holder->sun = sun;
  render::FrameScene f = collectFrameScene(*w.scene, 1.0f);
  // The frame points at the holder's own settings, not at a copy. The holder names a Light
  // component, while the settings carry a pointer to the render light inside it.
  ASSERT_EQ(f.settings, &holder->settings);
  EXPECT_EQ(f.settings->sun, &sun->light);
  sun->gameObject().SetActive(false);
  // The holder still refers to the sun at this point. Collecting again must clear the pointer
  // because the light's object is inactive.
  f = collectFrameScene(*w.scene, 1.0f);
  EXPECT_EQ(f.settings->sun, nullptr);
}

TEST(Animator, PosesReachTheNamedChildrenAndTriggersMoveBetweenStates) {
  World w;
  GameObject& door = w.scene->create("Garage");
  GameObject& panel = w.scene->create("Panel", &door);
  auto* anim = door.AddComponent<AnimatorComponent>();
  render::AnimState closed{"Closed", {"closed", 1.0f, false, {}}, 1.0f};
  render::AnimClip opening{"open", 1.0f, false, {}};
  render::Track t;
  // Tracks find their object by name among the animator's children, so this must match the name
  // given to panel above.
  t.target = "Panel";
  t.position = {{0.0f, {0, 0, 0}}, {1.0f, {0, 3, 0}}};
  opening.tracks.push_back(t);
  anim->animator.addState(closed);
  anim->animator.addState({"Open", opening, 1.0f});
  // The third word is the trigger that SetTrigger fires below. The clip happens to be called
  // "open" as well, but the states are named "Closed" and "Open".
  anim->animator.addTransition({"Closed", "Open", "open"});

  auto halfSecond = [&] {
    // 30 frames of 1/60 s make half a second of engine time, whatever the real time taken.
    for (int i = 0; i < 30; ++i) w.engine.frame(1.0 / 60.0);
  };
  halfSecond();
  EXPECT_EQ(anim->currentState(), "Closed");
  anim->SetTrigger("open");
  halfSecond();
  halfSecond();
  EXPECT_EQ(anim->currentState(), "Open");
  // Up to one second has passed since the trigger, on a track that rises from 0 to 3 in that time.
  // The loose bound leaves room for the transition itself.
  EXPECT_GT(panel.transform.localPosition.y, 0.5f);
  EXPECT_FALSE(anim->Play("Missing"));
  EXPECT_TRUE(anim->Play("Open"));
  // No frame runs between Play and this check, so Play must both rewind the clip and apply its
  // first key, y = 0, at once.
  EXPECT_NEAR(panel.transform.localPosition.y, 0.0f, 1e-4f);
}

}  // namespace

// The engine's quality level reaches every frame; its draw distance leaves out what lies beyond it.
TEST(Collect, TheQualityLevelsDrawDistanceLeavesOutTheFarRenderers) {
  World w;
  GameObject& cam = w.scene->create("Eye");
  cam.AddComponent<Camera>();
  for (float z : {20.0f, 150.0f, 400.0f}) {
    MeshRenderer& r = w.renderer("At" + std::to_string(static_cast<int>(z)));
    // With shadows off, a renderer cannot be kept for its shadow, so distance alone decides. All
    // three stand straight ahead of the camera.
    r.castShadows = false;
    r.gameObject().transform.localPosition = {0, 0, z};
  }
  GraphicsQuality& q = GraphicsQuality::of(w.engine);
  // Level 0 reaches 100 units, so of 20, 150 and 400 only the first is drawn. In level 1 a
  // distance of 0 means no limit, and all three are.
  q.levels = {{.shadowMapSize = 0, .drawDistance = 100, .maxParticles = 10}, {.shadowMapSize = 2048, .drawDistance = 0, .maxParticles = -1}};
  struct Case { int level; std::size_t drawn; int shadowMap; };
  // The order matters: 7 comes after 1 and so expects the values of level 1. Placed right after 0
  // it would have to expect one item and no shadow map.
  for (Case c : {Case{0, 1, 0}, Case{1, 3, 2048}, Case{7, 3, 2048}}) {
    q.setLevel(c.level);  // 7: no such level, the last one chosen stays
    const render::FrameScene f = collectFrameScene(*w.scene, 16.0f / 9.0f);
    EXPECT_EQ(f.items.size(), c.drawn) << "level " << c.level;
    EXPECT_EQ(f.quality.shadowMapSize, c.shadowMap) << "level " << c.level;
  }
}
