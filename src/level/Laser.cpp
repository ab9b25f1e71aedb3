/*
 * Two trigger subscriptions made in OnEnable drive the laser: one on the button leads to Disable,
 * one on the beam to OnBeamTouched, and either is skipped when its detector is not set.
 */
#include "level/Laser.h"

#include "characters/CharacterBase.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "core/TriggerDetector.h"

void Laser::Reflect(TypeBuilder<Laser>& t) {
  t.Field("buttonTrigger", &Laser::buttonTrigger)
      .Field("killTrigger", &Laser::killTrigger)
      .Field("laserObject", &Laser::laserObject)
      .Field("buttonMeshRenderer", &Laser::buttonMeshRenderer)
      .Field("buttonMaterialGreen", &Laser::buttonMaterialGreen);
  t.Operation("Disable", &Laser::Disable);
}

void Laser::Awake() {
  if (!killTrigger) Debug::LogWarning("Laser on \"" + name() + "\": killTrigger is not set, the beam kills nothing");
}

void Laser::OnEnable() {
  if (buttonTrigger) ListenWhileEnabled(buttonTrigger->TriggerEnterAction, &Laser::Disable);
  if (killTrigger) ListenWhileEnabled(killTrigger->TriggerEnterActionDetailed, &Laser::OnBeamTouched);
}

void Laser::Disable() {
  // Each handle is tested by itself, so a laser without a button renderer still switches its beam
  // off; a second touch just sets the same values again.
  if (buttonMeshRenderer) buttonMeshRenderer->color = buttonMaterialGreen;
  if (laserObject) laserObject->SetActive(false);
}

void Laser::OnBeamTouched(Collider& other) {
  if (auto* character = other.gameObject()->GetComponent<CharacterBase>()) character->Die();
}
