/*
 * Answers gameplay's calls for an effect with a sound, a log entry and a copy of the scene's
 * template, in that order. The sound needs no manager, the log needs one, and the copy needs a
 * template as well, so each step still happens when a later one cannot. Most calls go through
 * Request; ground dust and fight sparks choose among several templates and do the same steps
 * themselves. Running dust plays no sound.
 */
#include "effects/VFXManager.h"

#include "audio/Sound.h"
#include "core/Extensions.h"
#include "engine/Prefabs.h"
#include "core/LevelType.h"
#include "engine/World.h"

void VFXManager::Reflect(TypeBuilder<VFXManager>& t) {
  BehaviourSingleton<VFXManager>::ReflectSingleton(t);
  // Scene files refer to the fields by these quoted names, so renaming one means changing the
  // scenes too.
  t.Field("boxDestroyVFXTemplate", &VFXManager::boxDestroyVFXTemplate)
      .Field("bonusVFXTemplate", &VFXManager::bonusVFXTemplate)
      .Field("bombVFXTemplate", &VFXManager::bombVFXTemplate)
      .Field("groundCommonVFXTemplate", &VFXManager::groundCommonVFXTemplate)
      .Field("groundNightVFXTemplate", &VFXManager::groundNightVFXTemplate)
      .Field("groundBankVFXTemplate", &VFXManager::groundBankVFXTemplate)
      .Field("groundRedVFXTemplate", &VFXManager::groundRedVFXTemplate)
      .Field("groundGreenVFXTemplate", &VFXManager::groundGreenVFXTemplate)
      .Field("runVFXTemplate", &VFXManager::runVFXTemplate)
      .Field("rescuePlayerVFXTemplate", &VFXManager::rescuePlayerVFXTemplate)
      .Field("wallDestroyVFXTemplate", &VFXManager::wallDestroyVFXTemplate)
      .Field("fightVFXTemplates", &VFXManager::fightVFXTemplates)
      .Field("_VFXPool", &VFXManager::_VFXPool);
}

void VFXManager::RequestLog::Add(const Vector3& position) {
  // `count` goes on past the limit while `recent` drops its oldest: after 1030 requests it holds
  // the last 1024 positions.
  ++count;
  recent.push_back(position);
  if (recent.size() > kRecentLimit) recent.pop_front();
}

Transform& VFXManager::VFXPool() {
  // The handle goes dead when the pool's scene is unloaded; the next effect then makes a new pool.
  if (!_VFXPool.IsAlive()) _VFXPool = GameObject::Create("VFXPool");
  return _VFXPool->transform();
}

void VFXManager::Spawn(const PrefabRef& prefab, const Vector3& position) {
  if (!prefab) return;
  Instantiate(prefab, position, Math::Identity, &VFXPool());
}

// The two member pointers pick which log and which template of the manager to use, so one body
// serves every effect with a single template.
void VFXManager::Request(RequestLog VFXManager::*log, PrefabRef VFXManager::*prefab, const Vector3& position) {
  VFXManager* manager = Instance();
  if (!manager) return;
  (manager->*log).Add(position);
  manager->Spawn(manager->*prefab, position);
}

const PrefabRef& VFXManager::GroundTemplate(int theme) const {
  // Static because the function returns a reference, which must outlive the call.
  static const PrefabRef none;
  // There is no default case: a theme outside the five falls through to the empty template, which
  // Spawn ignores.
  switch (static_cast<LevelType>(theme)) {
    case LevelType::Common: return groundCommonVFXTemplate;
    case LevelType::Night: return groundNightVFXTemplate;
    case LevelType::Bank: return groundBankVFXTemplate;
    case LevelType::Red: return groundRedVFXTemplate;
    case LevelType::Green: return groundGreenVFXTemplate;
  }
  return none;
}

bool VFXManager::HasGroundTemplate() const {
  return groundCommonVFXTemplate || groundNightVFXTemplate || groundBankVFXTemplate || groundRedVFXTemplate ||
         groundGreenVFXTemplate;
}

namespace {
// Held by the World and not by the manager, so the source can be set before a manager exists and
// stays when the manager is replaced.
struct DustTheme {
  std::function<int()> source;  // null: no game controller, the common dust
};
}  // namespace

void VFXManager::SetThemeSource(std::function<int()> source) { WorldContext<DustTheme>().source = std::move(source); }

void VFXManager::OnGroundDestroy(const Vector3& position) {
  sound::Play(SoundId::DigCrunch);  // the mixer keeps a dig's many requests to one crunch at a time
  VFXManager* manager = Instance();
  if (!manager) return;
  manager->_groundDestroy.Add(position);
  // Without any dust there is no theme to ask for (a scene without a game controller stays quiet).
  if (!manager->HasGroundTemplate()) return;
  const std::function<int()>& theme = WorldContext<DustTheme>().source;
  // With no source set the theme is 0, the common dust.
  manager->Spawn(manager->GroundTemplate(theme ? theme() : 0), position);
}

void VFXManager::OnRun(const Vector3& position) { Request(&VFXManager::_run, &VFXManager::runVFXTemplate, position); }

void VFXManager::OnBoxDestroy(const Vector3& position) {
  sound::Play(SoundId::DigCrunch);
  Request(&VFXManager::_boxDestroy, &VFXManager::boxDestroyVFXTemplate, position);
}

void VFXManager::OnGetBonus(const Vector3& position) {
  sound::Play(SoundId::Pop);
  Request(&VFXManager::_getBonus, &VFXManager::bonusVFXTemplate, position);
}

void VFXManager::OnBombDestroy(const Vector3& position) {
  sound::Play(SoundId::Boom);
  Request(&VFXManager::_bombDestroy, &VFXManager::bombVFXTemplate, position);
}

void VFXManager::OnRescuePlayer(const Vector3& position) {
  sound::Play(SoundId::RescueChime);
  Request(&VFXManager::_rescuePlayer, &VFXManager::rescuePlayerVFXTemplate, position);
}

void VFXManager::OnFight(const Vector3& position) {
  sound::Play(SoundId::Blow);
  VFXManager* manager = Instance();
  if (!manager) return;
  manager->_fight.Add(position);
  // Logged above even so; a random pick needs at least one template to choose from.
  if (manager->fightVFXTemplates.empty()) return;
  manager->Spawn(Extensions::GetRandom(manager->fightVFXTemplates), position);
}

void VFXManager::OnWallDestroy(const Vector3& position) {
  sound::Play(SoundId::DigCrunch);
  Request(&VFXManager::_wallDestroy, &VFXManager::wallDestroyVFXTemplate, position);
}
