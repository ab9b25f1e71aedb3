#include "effects/VFXManager.h"

void VFXManager::Reflect(TypeBuilder<VFXManager>& t) { BehaviourSingleton<VFXManager>::ReflectSingleton(t); }

void VFXManager::RequestLog::Add(const Vector3& position) {
  ++count;
  recent.push_back(position);
  if (recent.size() > kRecentLimit) recent.pop_front();
}

void VFXManager::OnGroundDestroy(const Vector3& position) {
  if (VFXManager* manager = Instance()) manager->_groundDestroy.Add(position);
}

void VFXManager::OnGetBonus(const Vector3& position) {
  if (VFXManager* manager = Instance()) manager->_getBonus.Add(position);
}

void VFXManager::OnRun(const Vector3& position) {
  if (VFXManager* manager = Instance()) manager->_run.Add(position);
}

void VFXManager::OnFight(const Vector3& position) {
  if (VFXManager* manager = Instance()) manager->_fight.Add(position);
}

void VFXManager::OnBoxDestroy(const Vector3& position) {
  if (VFXManager* manager = Instance()) manager->_boxDestroy.Add(position);
}

void VFXManager::OnBombDestroy(const Vector3& position) {
  if (VFXManager* manager = Instance()) manager->_bombDestroy.Add(position);
}
