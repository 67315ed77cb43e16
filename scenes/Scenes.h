#pragma once
// The three scenes of the game by build index: 0 start, 1 garage, 2 city. registerScenes also
// reads the texts table the scenes show (content::TextsError when it is malformed).
namespace kb {
class Engine;
class Scene;
void registerScenes(Engine& engine);
void buildStartScene(Scene& s);
void buildGarageScene(Scene& s);
void buildCityScene(Scene& s);
}  // namespace kb
