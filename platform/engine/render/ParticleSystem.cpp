/*
 * Moves, retires and emits particles on the CPU. Simulate ages the living first and emits last, so
 * new particles start the frame at age 0 on the emitter. Play and Stop only switch the emission
 * that Simulate performs, while Emit also works on its own.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void ParticleSystem::Register(TypeRegistry& r) {
  r.Register<ParticleSystem>("ParticleSystem")
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("spread", &ParticleSystem::spread)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Property("isPlaying", &ParticleSystem::isPlaying)
      .Action("Play", &ParticleSystem::Play)
      .Action("Stop", &ParticleSystem::Stop)
      .Action("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() { playing_ = true; }

void ParticleSystem::Stop() {
  playing_ = false;
  // Dropping the owed fraction makes a later Play start counting from zero.
  emitDebt_ = 0;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Simulate(float deltaTime, RandomGenerator& random) {
  if (deltaTime <= 0) return;
  const float life = std::max(lifetime, 0.0f);
  for (Particle& p : particles_) {
    p.age += deltaTime;
    // Velocity changes before position, so gravity already acts in the first step: gravity 10 over
    // 0.1 s gives velocity -1 and a move of -0.1.
    p.velocity.y -= gravity * deltaTime;
    p.position += p.velocity * deltaTime;
  }
  // Keeps the order, so the oldest stay first. The current lifetime applies, so shortening it also
  // retires living particles.
  std::erase_if(particles_, [life](const Particle& p) { return p.age >= life; });
  if (!playing_ || emissionRate <= 0 || life <= 0) return;

  // At rate 10 and 0.016 s steps the debt grows by 0.16; the seventh step reaches 1.12, emits one
  // particle and carries 0.12.
  emitDebt_ += static_cast<double>(emissionRate) * deltaTime;
  // A hair of tolerance so that rate × step sums that should be whole are not lost to rounding.
  const auto owed = static_cast<long long>(emitDebt_ + 1e-6);
  // The tolerance can round owed above the debt, hence the floor at 0. Particles refused for lack
  // of room are paid off too, so no burst follows later.
  emitDebt_ = std::max(0.0, emitDebt_ - static_cast<double>(owed));
  Emit(static_cast<int>(std::min<long long>(owed, std::numeric_limits<int>::max())), random);
}

void ParticleSystem::Emit(int count, RandomGenerator& random) {
  // Negative when maxParticles was lowered below the living count; the clamp then emits nothing.
  const long long room = std::max(0, maxParticles) - static_cast<long long>(particles_.size());
  const long long emitted = std::clamp(static_cast<long long>(count), 0LL, std::max(0LL, room));
  const Vector3 origin = transform().position();
  const Vector3 up = transform().up();
  for (long long i = 0; i < emitted; ++i) {
    Vector3 direction = up + random.InsideUnitSphere() * std::max(spread, 0.0f);
    const float length = glm::length(direction);
    // Scatter can cancel up almost entirely, leaving no direction to normalise.
    direction = length > 1e-5f ? direction / length : up;
    particles_.push_back({origin, direction * startSpeed, 0.0f});
  }
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
  Color c = startColor;
  // With lifetime 2, age 0.5 gives t = 0.25 and keeps 75% of the alpha; a lifetime of 0 or less
  // gives full transparency.
  const float t = lifetime > 0 ? std::clamp(particle.age / lifetime, 0.0f, 1.0f) : 1.0f;
  c.a *= 1.0f - t;
  return c;
}

}  // namespace rb
