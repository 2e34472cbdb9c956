// The base of every particle component.
#include "engine/particles/ParticleComponent.h"

void ParticleComponent::SetParams(ParticleParams* params) { m_lpParams = params; }

ParticleComponent::~ParticleComponent() = default;
