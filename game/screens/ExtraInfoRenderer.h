// ExtraInfoRenderer: the one object the render pass calls between the UI's
// layers 0 and 2 during a level. It draws nothing.
#pragma once

#include <cstdint>

#include "engine/core/Singleton.h"

class ExtraInfoRenderer : public Singleton<ExtraInfoRenderer> {
public:
    /// Registers the instance.
    ExtraInfoRenderer();
    /// Clears the registration.
    ~ExtraInfoRenderer();

    /// Draws the extra information of layer; there is none.
    void Draw(std::int32_t layer);
};
