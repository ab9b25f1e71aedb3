#pragma once
// A one-shot or looping particle effect: a burst at the start and/or a steady rate, each
// particle living a random lifetime while its colour and size move from start to end values.
// Simulated in Update (game time), drawn as camera-facing soft discs. When a non-looping effect
// has played out it removes its object, so spawned copies clean up after themselves.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

template <class T>
class TypeBuilder;

struct Particle {
  Vector3 position{0.0f};  // world space
  Vector3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float Life01() const { return lifetime > 0.0f ? Math::Clamp01(age / lifetime) : 1.0f; }
};

class ParticleSystem : public Component {
 public:
  ParticleSystem() { JoinRoster(RosterOf<ParticleSystem>()); }  // the renderer and lookups find it without a scan
  static void Reflect(TypeBuilder<ParticleSystem>& t);

  float duration = 1.0f;  // seconds the emitter runs
  bool looping = false;
  bool playOnAwake = true;
  int burstCount = 10;       // particles emitted at once when playing starts
  float rateOverTime = 0.0f; // particles per second while the emitter runs
  Vector2 startLifetime{0.5f, 1.0f};  // min, max seconds
  Vector2 startSpeed{1.0f, 2.0f};     // min, max units per second
  float startSize = 0.2f;
  float endSize = 0.0f;
  Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float gravity = 0.0f;            // units per second squared, pulling down
  Vector3 direction{0.0f, 1.0f, 0.0f};  // emission axis in the object's space
  float spread = 45.0f;            // cone half-angle in degrees around `direction` (180: all round)
  float shapeRadius = 0.0f;        // particles start anywhere within this radius
  int maxParticles = 200;
  // The most particles (and burst) a scene file may ask for: each one lives in memory.
  static constexpr int kMaxParticlesFromFiles = 100000;
  bool destroyWhenDone = true;     // remove the object once played out (non-looping)
  uint32_t seed = 0;               // 0: a fresh stream per effect

  void Play();
  void Stop();  // stops emitting; live particles finish their lives
  void Clear();
  bool isPlaying() const { return _playing; }
  bool isEmitting() const { return _playing && !_stopped && (looping || _time < duration); }
  // Particles alive now.
  const std::vector<Particle>& particles() const { return _particles; }
  int particleCount() const { return static_cast<int>(_particles.size()); }
  // Colour and size of a particle at this point of its life.
  Color ColorAt(const Particle& p) const;
  float SizeAt(const Particle& p) const;

  void Start() override;
  void Update() override;
  // Advances by `dt` seconds (Update uses the frame step).
  void Simulate(float dt);

 private:
  void Emit(int count);
  float NextUnit();  // in [0, 1)

  std::vector<Particle> _particles;
  bool _playing = false;
  bool _stopped = false;
  bool _seeded = false;
  float _time = 0.0f;
  float _emitCarry = 0.0f;  // fraction of a particle owed by the rate
  uint32_t _state = 1;      // own random stream, so effects never shift the game's randomness
};
