/*
 * Turns an effect type and a cell into visuals. doAnim maps most types to one template, which
 * placeAt then puts at the cell, while the two-template types and NOMOREMOVES place theirs inside
 * the switch. Both routes end in shownAny, which decides whether the call is logged in shown_. The
 * log grows until clearShown is called.
 */
#include "kinds/effects/VynDefaultAnimations.h"

#include <array>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynUtils.h"
#include "engine/GameObject.h"

VynGameManager* VynDefaultAnimations::gm() const { return VynUtils::gm; }

std::string_view VynDefaultAnimations::typeName(VynanimType type) {
    // Indexed by the enum's value, so the order here has to follow VynanimType: a type added in
    // the middle there shifts the names after it.
    static constexpr std::array<std::string_view, 19> names = {
        "GLOBALDESTROY", "NOMOREMOVES", "ARROWH",   "ARROWV",      "ARROWVH",           "ARROWTRBL",  "ARROWTLBR",
        "ARROWTX",       "BOMB",        "Special5", "Special6",    "ROCKHIT",           "BLOCKHIT",   "LOCKHIT",
        "ICEHIT",        "SHADEHIT",    "CONVERTSPEC", "TREASURECOLLECTED", "CIRCLEZOOM"};
    // A negative value would wrap to a huge index, so the one upper bound check turns away both
    // ends.
    const auto i = static_cast<size_t>(type);
    return i < names.size() ? names[i] : std::string_view{};
}

bool VynDefaultAnimations::place(const std::string& templateId, engine::Vec3 position) {
    if (templateId.empty()) return false;
    VynUtils::spawnVisual(animPoolName, templateId, position);
    return true;
}

// True means that the cell and the template id were there; a null visual from spawnVisual only
// skips the parenting.
bool VynDefaultAnimations::placeAt(const std::string& templateId, int x, int y) {
    const VynBoard* cell = gm() ? gm()->iBoard(x, y) : nullptr;
    if (!cell || templateId.empty()) return false;
    // On the board, so that it shows only inside the board's frame.
    if (engine::GameObject* visual = VynUtils::spawnVisual(animPoolName, templateId, cell->position))
        visual->transform().setParent(&gm()->transform());
    return true;
}

void VynDefaultAnimations::doAnim(VynanimType animType, int x, int y) {
    const std::string* single = nullptr;
    bool shownAny = false;
    switch (animType) {
        case VynanimType::GLOBALDESTROY: single = &PieceDestroyEffect; break;
        case VynanimType::NOMOREMOVES:
            // Shown where the template itself sits, whatever the cell: our templates carry no
            // position of their own, so at the origin.
            shownAny = place(noMoreMoves, {});
            break;
        case VynanimType::ARROWH: single = &horizontalAnim; break;
        case VynanimType::ARROWV: single = &verticalAnim; break;
        case VynanimType::ARROWVH:
            // Both ids are checked first, so a missing one never leaves half a cross on the board.
            if (!verticalAnim.empty() && !horizontalAnim.empty())
                shownAny = placeAt(verticalAnim, x, y) && placeAt(horizontalAnim, x, y);
            break;
        case VynanimType::ARROWTRBL: single = &topRBottomLAnim; break;
        case VynanimType::ARROWTLBR: single = &topLBottomRAnim; break;
        case VynanimType::ARROWTX:
            // The centre cross alone decides the result. At (3, 4) vertical copies go to x = 3, 4
            // and 2, horizontal ones to y = 4, 5 and 3; placeAt skips a neighbour that has no
            // cell.
            if (!verticalAnim.empty() && !horizontalAnim.empty() && placeAt(verticalAnim, x, y) &&
                placeAt(horizontalAnim, x, y)) {
                shownAny = true;
                placeAt(verticalAnim, x + 1, y);
                placeAt(verticalAnim, x - 1, y);
                placeAt(horizontalAnim, x, y + 1);
                placeAt(horizontalAnim, x, y - 1);
            }
            break;
        case VynanimType::BOMB: single = &starAnim; break;
        case VynanimType::Special5: single = &rainbowAnim; break;
        case VynanimType::Special6: single = &bombAnim; break;
        case VynanimType::ROCKHIT: single = &rockAnim; break;
        case VynanimType::BLOCKHIT: single = &blockAnim; break;
        case VynanimType::LOCKHIT: single = &lockAnim; break;
        case VynanimType::ICEHIT: single = &iceAnim; break;
        case VynanimType::SHADEHIT: single = &shadedAnim; break;
        case VynanimType::CONVERTSPEC: single = &convertingAnim; break;
        case VynanimType::TREASURECOLLECTED: single = &treasureCollectedAnim; break;
        case VynanimType::CIRCLEZOOM: single = &circleZoomAnim; break;
    }
    if (single) shownAny = placeAt(*single, x, y);
    // One entry per call, even when ARROWTX has placed several copies.
    if (shownAny) shown_.push_back({animType, x, y});
}
