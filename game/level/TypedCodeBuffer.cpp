// STUB: replaced by the level controller's work.
#include "game/level/TypedCodeBuffer.h"

void TypedCodeBuffer::Push(std::int32_t /*key*/) {}

bool TypedCodeBuffer::EndsWith(const char* /*code*/) const { return false; }
