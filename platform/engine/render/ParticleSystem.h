#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"

namespace rb {

class RandomGenerator;
class TypeRegistry;

/// A CPU particle emitter. While playing it emits `emissionRate` particles a second from its
/// object's position, each sent along the object's +Y (scattered by `spread`) at `startSpeed`,
/// pulled down by `gravity`, fading out over `lifetime` seconds. Particles live in world space.
/// ParticleSimulation advances every active system once a frame, in the animation step.
class ParticleSystem : public Behaviour {
 public:
  /// One live particle.
  struct Particle {
    Vector3 position{0};
    Vector3 velocity{0};
    float age = 0;  ///< seconds since it was emitted
  };

  /// Registers the type, its fields and actions.
  static void Register(TypeRegistry& registry);

  /// Starts playing at creation when playOnAwake is set.
  void Awake() override;

  /// Starts (or resumes) emitting.
  void Play();
  /// Stops emitting; live particles finish their lives.
  void Stop();
  /// Removes every live particle (emission state unchanged).
  void Clear();
  /// True while emitting.
  bool isPlaying() const { return playing_; }

  /// Emits `count` particles at once from the object's position (a burst), playing or not, as
  /// far as maxParticles leaves room.
  void Emit(int count, RandomGenerator& random);
  /// Advances by `deltaTime` seconds: ages, moves and retires particles, then emits.
  void Simulate(float deltaTime, RandomGenerator& random);
  /// The live particles, oldest first.
  const std::vector<Particle>& particles() const { return particles_; }
  /// Colour of `particle` now: startColor with its alpha fading to 0 at the end of its life.
  Color ColorOf(const Particle& particle) const;

  float emissionRate = 10.0f;    ///< particles per second while playing
  float lifetime = 2.0f;         ///< seconds each particle lives
  float startSpeed = 2.0f;       ///< metres per second at emission
  float startSize = 0.3f;        ///< world width of a particle
  Color startColor{1, 1, 1, 1};  ///< colour at emission
  float gravity = 0.0f;          ///< downward acceleration, metres per second²
  float spread = 0.3f;           ///< 0 sends every particle straight along +Y; 1 scatters widely
  int maxParticles = 1000;       ///< emission pauses while this many are alive
  bool playOnAwake = true;       ///< starts playing when created

 private:
  std::vector<Particle> particles_;
  double emitDebt_ = 0;  // particles owed to the emission rate, carried between frames
  bool playing_ = false;
};

}  // namespace rb
