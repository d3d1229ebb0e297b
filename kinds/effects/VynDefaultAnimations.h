#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "board/VynEnums.h"
#include "engine/Component.h"
#include "engine/Math.h"

class VynGameManager;

// The board's short effects. Each type places a copy of its template at a cell's position and
// forgets it: the copy removes itself when it has played (VynLifespan). Copies come from the pool
// "Particles" when the level pools its visuals. Not every type shows the template of its name:
// BOMB shows `starAnim`, Special5 `rainbowAnim` and Special6 `bombAnim`. A type whose template is
// absent shows nothing; ARROWVH and ARROWTX need both `verticalAnim` and `horizontalAnim`.
class VynDefaultAnimations : public engine::Component {
public:
    static constexpr std::string_view animPoolName = "Particles";

    std::string PieceDestroyEffect, noMoreMoves, horizontalAnim, verticalAnim, topRBottomLAnim, topLBottomRAnim,
        starAnim, rainbowAnim, bombAnim, rockAnim, blockAnim, lockAnim, iceAnim, shadedAnim, convertingAnim,
        treasureCollectedAnim, circleZoomAnim;

    VynGameManager* gm() const;
    // The type's name ("GLOBALDESTROY", …); empty for a value outside the type.
    static std::string_view typeName(VynanimType type);
    void doAnim(VynanimType animType, ArrayRef arrayRef) { doAnim(animType, arrayRef[0], arrayRef[1]); }
    void doAnim(VynanimType animType, int x, int y);

    // Every effect shown, in order, for tests and tools.
    struct Shown {
        VynanimType type;
        int x, y;
    };
    const std::vector<Shown>& shown() const { return shown_; }
    void clearShown() { shown_.clear(); }

private:
    // False when the template is absent.
    bool place(const std::string& templateId, engine::Vec3 position);
    bool placeAt(const std::string& templateId, int x, int y);
    std::vector<Shown> shown_;
};
