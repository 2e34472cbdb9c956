// ExtraInfoRenderer: registration and its empty draw.
#include "game/screens/ExtraInfoRenderer.h"

ExtraInfoRenderer::ExtraInfoRenderer() = default;

ExtraInfoRenderer::~ExtraInfoRenderer() = default;

void ExtraInfoRenderer::Draw(std::int32_t /*layer*/) {}
