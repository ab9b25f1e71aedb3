/*
 * Spawns, moves and retires the particles of one effect. Play restarts the emitter clock and fires
 * the burst. Simulate, which Update calls with the frame step, first moves and ages the living
 * particles, then drops the expired ones and last emits what the rate owes, so a new particle
 * first moves in the following step. Emit draws its random numbers from NextUnit, whose state Play
 * seeds before the first burst. The effect ends once its emitter is done and no particle is left.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/World.h"

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Range(0, kMaxParticlesFromFiles)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Range(0.0f, 1e6f)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("direction", &ParticleSystem::direction)
      .Field("spread", &ParticleSystem::spread)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Range(0, kMaxParticlesFromFiles)
      .Field("destroyWhenDone", &ParticleSystem::destroyWhenDone)
      .Field("seed", &ParticleSystem::seed);
}

namespace {
// Unseeded systems of one World draw their streams from this, in the order they first play.
struct StreamSeeds {
  uint32_t counter = 0x9E3779B9u;
};
uint32_t NextStreamSeed() {
  uint32_t& counter = WorldContext<StreamSeeds>().counter;
  counter = counter * 1664525u + 1013904223u;
  // The low bit is forced on because a xorshift state of zero would stay zero forever.
  return counter | 1u;
}
}  // namespace

void ParticleSystem::Start() {
  // An effect already started by a Play call must not fire its burst a second time here.
  if (playOnAwake && !_playing) Play();
}

void ParticleSystem::Play() {
  // Seeded at the first play, so a seed set after creation still counts.
  if (!_seeded) {
    // A fixed seed repeats the same stream on each run; seeds 2 and 3 both become 3.
    _state = seed ? (seed | 1u) : NextStreamSeed();
    _seeded = true;
  }
  _playing = true;
  _stopped = false;
  _time = 0.0f;
  _emitCarry = 0.0f;
  // Living particles are kept, so a replay adds its burst to them, up to maxParticles.
  Emit(burstCount);
}

void ParticleSystem::Stop() { _stopped = true; }

void ParticleSystem::Clear() { _particles.clear(); }

float ParticleSystem::NextUnit() {
  // xorshift32
  _state ^= _state << 13;
  _state ^= _state >> 17;
  _state ^= _state << 5;
  // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, below 1.
  return static_cast<float>(_state >> 8) / 16777216.0f;
}

void ParticleSystem::Emit(int count) {
  const Transform& t = transform();
  Vector3 axis = Math::Normalized(t.TransformDirection(direction));
  if (Math::SqrMagnitude(axis) == 0.0f) axis = Math::Up;
  // Up gives no usable reference when the axis is almost parallel to it, so steep axes use Right.
  Quaternion toAxis = Math::LookRotation(axis, std::fabs(axis.y) < 0.99f ? Math::Up : Math::Right);
  float cosSpread = std::cos(Math::Clamp(spread, 0.0f, 180.0f) * Math::Deg2Rad);
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
    // Uniform direction in the cone around +z, then turned onto the axis.
    float z = 1.0f - NextUnit() * (1.0f - cosSpread);
    float a = NextUnit() * 2.0f * Math::PI;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    Vector3 dir = toAxis * Vector3(r * std::cos(a), r * std::sin(a), z);
    Particle p;
    // Each particle takes five random numbers in a fixed order: z, angle, distance, speed,
    // lifetime. Reordering them changes how a seeded effect looks.
    p.position = t.position() + dir * (shapeRadius * NextUnit());
    p.velocity = dir * Math::LerpUnclamped(startSpeed.x, startSpeed.y, NextUnit());
    p.lifetime = std::max(1e-3f, Math::LerpUnclamped(startLifetime.x, startLifetime.y, NextUnit()));
    _particles.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  for (auto& p : _particles) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (_playing) {
    float before = _time;
    _time += dt;
    if (!_stopped) {
      if (looping && duration > 0.0f && _time >= duration) {
        _time -= duration;
        Emit(burstCount);
      }
      // A non-looping emitter counts just the part of the step before its end: with duration 1, a
      // step from 0.9 to 1.1 runs for 0.1.
      float running = looping ? dt : std::max(0.0f, std::min(_time, duration) - before);
      // At rate 10 a step of 0.25 makes 2.5: two particles now, 0.5 carried to the next step.
      _emitCarry += rateOverTime * running;
      int n = static_cast<int>(_emitCarry + 1e-4f);  // steps that add up to a whole count emit it
      _emitCarry -= static_cast<float>(n);
      Emit(n);
    }
    // A looping effect is done only after Stop.
    bool emitterDone = _stopped || (!looping && _time >= duration);
    if (emitterDone && _particles.empty()) {
      _playing = false;
      if (destroyWhenDone) World::Current().Destroy(gameObject());
    }
  }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

Color ParticleSystem::ColorAt(const Particle& p) const {
  float k = p.Life01();
  return startColor + (endColor - startColor) * k;
}

float ParticleSystem::SizeAt(const Particle& p) const { return Math::LerpUnclamped(startSize, endSize, p.Life01()); }
