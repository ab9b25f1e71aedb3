#pragma once
// The one place gameplay asks for one-shot visual effects at world positions. Each request copies
// the scene's template for it (a particle prefab that removes its copy once played) under one
// pool object. Every request is also counted and its position kept (the latest kRecentLimit of
// them), so callers and tests can see which effects were asked for, spawned or not. Each
// request also plays its sound (audio/Sound.h), whether or not a manager is in the scene.
#include <functional>
#include <cstddef>
#include <deque>
#include <vector>

#include "core/BehaviourSingleton.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

class VFXManager : public BehaviourSingleton<VFXManager> {
 public:
  static void Reflect(TypeBuilder<VFXManager>& t);
  static constexpr size_t kRecentLimit = 1024;

  // Templates, set per scene; an empty one spawns nothing.
  PrefabRef boxDestroyVFXTemplate;
  PrefabRef bonusVFXTemplate;
  PrefabRef bombVFXTemplate;
  PrefabRef groundCommonVFXTemplate;
  PrefabRef groundNightVFXTemplate;
  PrefabRef groundBankVFXTemplate;
  PrefabRef groundRedVFXTemplate;
  PrefabRef groundGreenVFXTemplate;
  PrefabRef runVFXTemplate;
  PrefabRef rescuePlayerVFXTemplate;
  PrefabRef wallDestroyVFXTemplate;
  std::vector<PrefabRef> fightVFXTemplates;  // one is picked per blow

  // Dust of dug ground in the level's theme, one call per sampled removed triangle.
  static void OnGroundDestroy(const Vector3& position);
  // Where the ground dust learns the level's theme (0 = Common): the game controller, a layer
  // above, sets it for the current World.
  static void SetThemeSource(std::function<int()> source);
  // Dust under a running character's foot.
  static void OnRun(const Vector3& position);
  // Debris of a broken box or block, or of a wall a bomb broke.
  static void OnBoxDestroy(const Vector3& position);
  // A pickup being collected.
  static void OnGetBonus(const Vector3& position);
  // A bomb going off.
  static void OnBombDestroy(const Vector3& position);
  // A trapped character being freed.
  static void OnRescuePlayer(const Vector3& position);
  // Hit sparks where a blow lands, one of the fight templates at random.
  static void OnFight(const Vector3& position);
  // A wall breaking.
  static void OnWallDestroy(const Vector3& position);

  // The parent of every spawned effect; made as the root "VFXPool" when missing.
  Transform& VFXPool();

  struct RequestLog {
    size_t count = 0;                 // every request since the manager was created
    std::deque<Vector3> recent;       // the latest positions, oldest first
    void Add(const Vector3& position);
  };
  const RequestLog& groundDestroyRequests() const { return _groundDestroy; }
  const RequestLog& runRequests() const { return _run; }
  const RequestLog& boxDestroyRequests() const { return _boxDestroy; }
  const RequestLog& getBonusRequests() const { return _getBonus; }
  const RequestLog& bombDestroyRequests() const { return _bombDestroy; }
  const RequestLog& rescuePlayerRequests() const { return _rescuePlayer; }
  const RequestLog& fightRequests() const { return _fight; }
  const RequestLog& wallDestroyRequests() const { return _wallDestroy; }

 private:
  // The ground template of a theme; empty for a value outside the five.
  const PrefabRef& GroundTemplate(int theme) const;
  bool HasGroundTemplate() const;
  // Logs a single-template request and spawns its template.
  static void Request(RequestLog VFXManager::*log, PrefabRef VFXManager::*prefab, const Vector3& position);
  // Copies `prefab` to `position` under the pool; nothing for an empty template.
  void Spawn(const PrefabRef& prefab, const Vector3& position);

  Handle<GameObject> _VFXPool;  // not owned: a root of the scene of the first effect
  RequestLog _groundDestroy;
  RequestLog _run;
  RequestLog _boxDestroy;
  RequestLog _getBonus;
  RequestLog _bombDestroy;
  RequestLog _rescuePlayer;
  RequestLog _fight;
  RequestLog _wallDestroy;
};
