#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "board/VynEnums.h"

#include "engine/Math.h"

namespace engine {
class GameObject;
class Transform;
}
class VynGameManager;
class VynVisualManager;
class VynWinningConditions;

// The scene-wide references and the routines that fit a visual into one cell.
class VynUtils {
public:
    VynUtils() = delete;

    static constexpr std::string_view gmPanelName = "GameManagerPanel";
    static constexpr std::string_view panelPoolName = "Panels";
    static constexpr std::string_view piecePoolName = "Pieces";
    static constexpr std::string_view particlePoolName = "Particles";
    static constexpr std::string_view miscPoolName = "Misc";

    // Set when a level's game manager is created; `wc` belongs to the level rules, which set it.
    static inline VynGameManager* gm = nullptr;
    static inline VynVisualManager* vm = nullptr;
    static inline VynWinningConditions* wc = nullptr;

    // The game manager's `usingSpawnery`.
    static bool isPooling();

    // A copy of a template at a world position: from the named pool when pooling, else a new
    // object in the game manager's scene. Null when the id is empty or unknown, or there is no
    // game manager.
    static engine::GameObject* spawnVisual(std::string_view poolName, const std::string& templateId, engine::Vec3 position);
    // The same, moved under `parent` keeping its world placement.
    static engine::GameObject* spawnVisualUnder(std::string_view poolName, const std::string& templateId,
                                                engine::Transform& parent, engine::Vec3 position);
    // Gives a visual back: to the named pool when pooling, else it is hidden at once and destroyed
    // at the end of the frame.
    static void releaseVisual(std::string_view poolName, engine::GameObject* visual);

    // The skin list a kind uses on the current board: with `Auto`, the hexagon list on hexagon
    // boards and the square list otherwise.
    static const std::vector<std::string>& skinList(SkinList use, const std::vector<std::string>& square,
                                                    const std::vector<std::string>& hex);

    struct Bounds {
        engine::Vec3 center{}, size{};
    };
    // World bounds of the object's sprite or text, or of the first one among its children.
    static Bounds findObjectBounds(engine::GameObject& obj);

    // Makes the object `ratio` cells wide (its longer side), less the board's spacing; a box
    // collider on it becomes a square as large as the longer side, centred.
    static void autoScaleRatio(engine::GameObject& obj, float ratio);
    static void autoScale(engine::GameObject& obj) { autoScaleRatio(obj, 1.0f); }
    static void autoScale2(engine::GameObject& obj) { autoScaleRatio(obj, 1.15f); }
    static void autoScalePadded(engine::GameObject& obj);
    static void autoScaleHexagon(engine::GameObject& obj) { autoScaleRatio(obj, 1.156f); }
    // Stretches a line visual from a to b (along its local y), `zValue` behind their midpoint.
    static void creatSwipeLine(engine::GameObject& obj, engine::Vec3 a, engine::Vec3 b, float zValue);
};
