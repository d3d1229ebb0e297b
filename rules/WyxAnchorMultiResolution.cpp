/*
 * Places its object relative to the main camera by working out the visible area in scene units.
 * Screen size and orthographic size give the scale from pixels to units, the anchor picks a column
 * and a row, and the insets move the object inward from there. It is computed once per call, so a
 * later camera move or resize needs another setAnchor.
 */
#include "rules/WyxAnchorMultiResolution.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

void WyxAnchorMultiResolution::setAnchor() {
    screenY = static_cast<float>(engine().screenHeight());
    screenX = static_cast<float>(engine().screenWidth());
    // Every camera of the engine is orthographic.
    if (engine::Camera* cam = engine().mainCamera()) {
        mainCamera = &cam->transform();
        orthoSize = cam->orthographicSize;
    } else {
        engine().log().warning(
            "Main Camera not found. \n Camera must be TAGGED as \"MainCamera\" unless you want to set the ortho size "
            "manually or you prefer to use the default orthoSize as 1");
        engine().log().warning("If you do not want to use the camera, check the script comments for more info.");
    }
    // Without a camera transform or a screen height the object keeps its position; the height
    // check also prevents a division by zero below.
    if (!mainCamera || screenY <= 0) return;
    // The orthographic size is half the height of the view. With size 5 on a 720 by 1280 screen
    // this is 5 / 640 = 0.0078125 units per pixel, so halfH is 5 and halfW 2.8125.
    pixelFactor = orthoSize / (screenY / 2);
    privInsetX = pixelInsetX * pixelFactor;
    privInsetY = pixelInsetY * pixelFactor;
    const float halfW = screenX / 2 * pixelFactor, halfH = screenY / 2 * pixelFactor;
    const int a = static_cast<int>(anchor);
    // This relies on the enum's order, three anchors to a row: CenterRight is 5, giving column 2
    // and row 1.
    const int column = a % 3, row = a / 3;  // left, centre, right; top, centre, bottom
    // An inset points inward at an edge; in the centre column a positive one moves the object
    // right.
    const float x = column == 0 ? -halfW + privInsetX : column == 1 ? privInsetX : halfW - privInsetX;
    const float y = row == 0 ? halfH - privInsetY : row == 1 ? privInsetY : -halfH + privInsetY;
    const engine::Vec3 camera = mainCamera->position();
    transform().setPosition({camera.x + x + xTransform, camera.y + y + yTransform, 0});
}
