#pragma once
// An alternative front for levels: hands the number announced at level start to an attached
// level provider. The game attaches none, so it only warns.
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "game/GameC.h"
#include "game/ILevelProvider.h"

class LevelsController : public Component {
 public:
  static void Reflect(TypeBuilder<LevelsController>& t);

  // The first controller created, or null.
  static LevelsController* Instance();

  // The object carrying the provider (its first ILevelProvider component); set per scene, none
  // in the game.
  Handle<GameObject> levelProviderObject;

  // The provider's level count, 0 without one.
  int LevelsCount() const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  ILevelProvider* levelProvider() const;
  void LoadLevel(int levelNumber);
  void Reload();
};
