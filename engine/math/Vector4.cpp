/*
 * Holds the single definition of the shared all-zero vector.
 */
#include "engine/math/Vector4.h"

const Vector4 Vector4::Zero(0.0f, 0.0f, 0.0f, 0.0f);
