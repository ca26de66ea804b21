/*
 * Turns a finished view into the projection and the world matrix.
 */
#include "game/zavuzi/CameraViewState.h"

void ComputeViewProjection(Projection& out, const CameraViewState& view) {
    // Starting from a fresh Projection keeps axis signs set for an earlier flipped view from
    // surviving in out.
    out = Projection();
    if (view.orthographic) {
        out.SetOrthographic(view.cornerA.x, view.cornerB.x, view.cornerA.y, view.cornerB.y, view.zNear, view.zFar);
        return;
    }
    if (view.flipX) out.SetAxisSignX(-1.0f);
    if (view.flipY) out.SetAxisSignY(-1.0f);
    if (view.flipZ) out.SetAxisSignZ(-1.0f);
    out.SetPerspective(view.fov, view.aspect, view.zNear, view.zFar);
}

void ViewStateToMatrix(Matrix4& out, const CameraViewState& view) {
    out = Matrix4::Identity;
    view.rotation.ToMatrix(out);
    // Elements 12 to 14 hold the translation, written after the rotation has filled the matrix.
    out.m[12] = view.position.x;
    out.m[13] = view.position.y;
    out.m[14] = view.position.z;
    out.m[15] = 1.0f;
}
