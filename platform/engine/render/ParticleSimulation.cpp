/*
 * Steps each enabled particle system the world visits, all drawing from the context's one random
 * generator.
 */
#include "engine/render/ParticleSimulation.h"

#include "engine/core/EngineContext.h"
#include "engine/core/World.h"

#include "engine/render/ParticleSystem.h"

namespace rb {

void ParticleSimulation::OnAnimate(float deltaTime) {
  context_.world->ForEachOfType<ParticleSystem>([&](ParticleSystem& system) {
    if (system.enabled()) system.Simulate(deltaTime, *context_.random);
  });
}

}  // namespace rb
