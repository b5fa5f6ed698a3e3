#pragma once
// The engine's math in 32-bit floats: vectors, rotations, colours and the seeded random numbers.
#include "platform/math/color.h"
#include "platform/math/quat.h"
#include "platform/math/random.h"
#include "platform/math/vec.h"
