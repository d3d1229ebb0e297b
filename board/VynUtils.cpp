/*
 * Creates and gives back visuals, from a pool or straight from a template, and fits them to the
 * board's cells. The fitting routines bring an object to a known local scale, measure its sprite
 * or text through boundsOf, derive the final scale from that and let fitCollider size the box
 * collider. The order matters, since the measurement includes the scale in force at that moment.
 * The game manager supplies the scene, the pooling switch and the cell size, and most routines
 * have a fallback for when there is none.
 */
#include "board/VynUtils.h"

#include <algorithm>
#include <cmath>

#include "board/VynGameManager.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Pool.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Templates.h"

using engine::GameObject;
using engine::Vec3;

bool VynUtils::isPooling() { return gm && gm->usingSpawnery; }

GameObject* VynUtils::spawnVisual(std::string_view poolName, const std::string& templateId, Vec3 position) {
    if (!gm || templateId.empty()) return nullptr;
    engine::Scene& scene = gm->scene();
    if (isPooling()) return scene.pools().get(poolName).spawn(templateId, position);
    return scene.engine().templates().instantiate(templateId, scene, position);
}

GameObject* VynUtils::spawnVisualUnder(std::string_view poolName, const std::string& templateId,
                                      engine::Transform& parent, Vec3 position) {
    if (!gm || templateId.empty()) return nullptr;
    if (!isPooling()) return gm->engine().templates().instantiateUnder(templateId, parent, position);
    GameObject* visual = spawnVisual(poolName, templateId, position);
    if (visual) visual->transform().setParent(&parent);
    return visual;
}

void VynUtils::releaseVisual(std::string_view poolName, GameObject* visual) {
    if (!visual || visual->isDestroyed()) return;
    engine::Scene& scene = visual->scene();
    // Pooling alone is not enough: a visual that this pool did not hand out is destroyed like an
    // unpooled one.
    if (isPooling() && scene.pools().get(poolName).isSpawned(*visual)) {
        scene.pools().get(poolName).despawn(*visual);
        return;
    }
    // Hidden now, so that it neither shows nor takes the pointer for the rest of the frame.
    visual->setActive(false);
    scene.destroy(visual);
}

// Returns a reference to one of the two arguments, so both lists must outlive its use. Auto
// without a game manager means square.
const std::vector<std::string>& VynUtils::skinList(SkinList use, const std::vector<std::string>& square,
                                                   const std::vector<std::string>& hex) {
    const bool hexagon = use == SkinList::HexList ||
                         (use == SkinList::Auto && gm && gm->boardType == VynBoardType::Hexagon);
    return hexagon ? hex : square;
}

namespace {

Vec3 absolute(Vec3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

// The centre is left out where only the size is wanted: fitting a visual to a cell.
bool boundsOf(GameObject& obj, VynUtils::Bounds& out, bool withCenter = true) {
    // Mirrored objects have a negative scale; the absolute value keeps sizes positive.
    const Vec3 scale = absolute(obj.transform().lossyScale());
    const auto centre = [&] { return withCenter ? obj.transform().position() : Vec3{}; };
    // The object's own sprite wins over its text, and both win over its children, which are
    // searched depth first until one has bounds.
    if (auto* sprite = obj.getComponent<engine::SpriteRenderer>()) {
        out = {centre(), Vec3{sprite->size.x, sprite->size.y, 0}.scaled(scale)};
        return true;
    }
    if (auto* text = obj.getComponent<engine::TextRenderer>()) {
        // Glyphs are taken as 0.6 of the font height wide.
        const float width = 0.6f * text->fontSize * static_cast<float>(std::max<size_t>(text->text.size(), 1));
        out = {centre(), Vec3{width, text->fontSize, 0}.scaled(scale)};
        return true;
    }
    for (auto* child : obj.transform().children())
        if (boundsOf(child->gameObject(), out, withCenter)) return true;
    // The output is left untouched in this case.
    return false;
}

void logNoBounds(GameObject& obj) {
    obj.scene().engine().log().error("Your prefab" + obj.name() + " (GameObject)" + "needs a mesh to scale!!!");
}

// The cell-sized collider of a fitted visual, from its bounds at unit local scale.
void fitCollider(GameObject& obj, const VynUtils::Bounds& unitBounds) {
    auto* box = obj.boxCollider();
    if (!box) return;
    const float m = std::max({unitBounds.size.x, unitBounds.size.y, unitBounds.size.z});
    // The box is measured in the object's own units; at unit local scale those are its parent's.
    const engine::Transform* parent = obj.transform().parent();
    const Vec3 parentScale = parent ? absolute(parent->lossyScale()) : Vec3{1, 1, 1};
    // Dividing by the parent's scale undoes what the bounds included. For bounds of 1 under a
    // parent scaled by 2 the box is 0.5, which the parent doubles back to 1 before the object's
    // own scale applies. The small floor prevents division by zero.
    box->setSize({m / std::max(parentScale.x, 1e-7f), m / std::max(parentScale.y, 1e-7f)});
    box->setOffset({0, 0});
}

}  // namespace

VynUtils::Bounds VynUtils::findObjectBounds(GameObject& obj) {
    Bounds b;
    if (boundsOf(obj, b)) return b;
    logNoBounds(obj);
    return {};
}

void VynUtils::autoScaleRatio(GameObject& obj, float ratio) {
    // Without this reset a second fit would measure the result of the first and come out wrong.
    obj.transform().setLocalScale({1, 1, 1});
    Bounds b;
    if (!boundsOf(obj, b, false)) logNoBounds(obj);
    const float m = std::max({b.size.x, b.size.y, 1e-7f});
    const float cell = gm ? gm->size * (1 - gm->spacingPercentage / 100) : 1.0f;
    // With a cell of 0.9, a ratio of 1.15 and a longer side of 2, s is 0.5175, making that side
    // 1.035.
    const float s = cell * ratio / m;
    obj.transform().setLocalScale({s, s, s});
    fitCollider(obj, b);
}

void VynUtils::autoScalePadded(GameObject& obj) { autoScaleRatio(obj, gm ? gm->boxPadding : 1.0f); }

// The local x scale, and so the thickness, is kept. Rotation needs no change for a line straight
// up, since 90 - 90 is 0, while one to the right gets -90 degrees.
void VynUtils::creatSwipeLine(GameObject& obj, Vec3 a, Vec3 b, float zValue) {
    engine::Transform& t = obj.transform();
    t.setLocalScale({t.localScale().x, 1, 1});
    t.setLocalEuler({});
    const Bounds bb = findObjectBounds(obj);
    const float m = std::max({bb.size.x, bb.size.y, 1e-7f});
    const Vec3 d = b - a;
    // The longer side is taken as the line's length: at 1 unit, cells 2 apart give a y scale of 2.
    t.setLocalScale({t.localScale().x, d.length() / m, 1});
    t.setPosition(a + d * 0.5f + Vec3{0, 0, zValue});
    // The line's length runs along its local y, turned to point from a to b.
    t.setLocalRotationZ(std::atan2(d.y, d.x) * 180.0f / 3.14159265358979f - 90.0f);
    fitCollider(obj, bb);
}
