// The meta block of the particle systems.
#include "engine/particles/CGFXMetaBlock.h"

CGFXMetaBlock::CGFXMetaBlock() : m_nWords{} {}

CGFXMetaBlock::~CGFXMetaBlock() = default;
