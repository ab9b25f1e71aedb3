#pragma once
// The one place gameplay asks for one-shot visual effects at world positions. The effect
// templates and their spawning under the pool object are not built yet: for now every request
// is counted and its position kept (the latest kRecentLimit of them), so callers and tests can
// see exactly which effects were asked for.
#include <cstddef>
#include <deque>

#include "core/BehaviourSingleton.h"
#include "engine/ComponentRegistry.h"
#include "engine/Math.h"

class VFXManager : public BehaviourSingleton<VFXManager> {
 public:
  static void Reflect(TypeBuilder<VFXManager>& t);
  static constexpr size_t kRecentLimit = 1024;

  // Dust of dug ground, one call per sampled removed triangle.
  static void OnGroundDestroy(const Vector3& position);
  // A pickup being collected.
  static void OnGetBonus(const Vector3& position);
  // Dust under a running character's foot.
  static void OnRun(const Vector3& position);
  // Hit sparks where a blow lands.
  static void OnFight(const Vector3& position);
  // Debris of a broken wall or box.
  static void OnBoxDestroy(const Vector3& position);
  // The blast of a collected bomb.
  static void OnBombDestroy(const Vector3& position);

  struct RequestLog {
    size_t count = 0;                 // every request since the manager was created
    std::deque<Vector3> recent;       // the latest positions, oldest first
    void Add(const Vector3& position);
  };
  const RequestLog& groundDestroyRequests() const { return _groundDestroy; }
  const RequestLog& getBonusRequests() const { return _getBonus; }
  const RequestLog& runRequests() const { return _run; }
  const RequestLog& fightRequests() const { return _fight; }
  const RequestLog& boxDestroyRequests() const { return _boxDestroy; }
  const RequestLog& bombDestroyRequests() const { return _bombDestroy; }

 private:
  RequestLog _groundDestroy;
  RequestLog _getBonus;
  RequestLog _run;
  RequestLog _fight;
  RequestLog _boxDestroy;
  RequestLog _bombDestroy;
};
