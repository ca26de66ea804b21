/*
 * Forwards each call to three independent single-axis springs, so a vector target is chased per
 * component.
 */
#include "game/zavuzi/FollowSpring3.h"

// The order swaps here: the constructor takes the coefficient first, SetParameters the mass.
FollowSpring3::FollowSpring3(float coefficient, float mass) { SetParameters(mass, coefficient); }

void FollowSpring3::SetParameters(float mass, float coefficient) {
    for (FollowSpring& axis : axes) axis.SetParameters(mass, coefficient);
}

void FollowSpring3::Update(float dt) {
    for (FollowSpring& axis : axes) axis.Update(dt);
}

void FollowSpring3::SetTarget(const Vector4& p) {
    axes[0].target = p.x;
    axes[1].target = p.y;
    axes[2].target = p.z;
}

void FollowSpring3::Place(const Vector4& p) {
    // Moving the targets along with the positions leaves no pull between them.
    SetTarget(p);
    axes[0].position = p.x;
    axes[1].position = p.y;
    axes[2].position = p.z;
}

Vector4 FollowSpring3::GetPosition() const {
    return Vector4(axes[0].position, axes[1].position, axes[2].position, 0.0f);
}
