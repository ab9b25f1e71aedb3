#pragma once
// One place for the layer and tag names the game depends on. Layer numbers come from the
// project's layer table by name and are cached once found; a name the table lacks yields -1 and
// is searched for again on the next read. Also holds the layer-in-mask test.
#include <string>

#include "engine/physics/LayerMask.h"

class LayersAndTagsUtility {
 public:
  LayersAndTagsUtility() = delete;

  static inline const std::string NAME_Default = "Default";
  static inline const std::string NAME_TransparentFX = "TransparentFX";
  static inline const std::string NAME_IgnoreRaycast = "Ignore Raycast";
  static inline const std::string NAME_Water = "Water";
  static inline const std::string NAME_UI = "UI";
  static inline const std::string NAME_Player = "Player";
  static inline const std::string NAME_Enemy = "Enemy";
  static inline const std::string NAME_Ground = "Ground";
  static inline const std::string NAME_DestroyableDefault = "DestroyableDefault";
  static inline const std::string NAME_TriggerZone = "TriggerZone";
  static inline const std::string NAME_Kill = "Kill";
  static inline const std::string NAME_Bonus = "Bonus";
  static inline const std::string NAME_GroundBorder = "GroundBorder";
  static inline const std::string NAME_Trash = "Trash";
  static inline const std::string NAME_Detector = "Detector";

  static inline const std::string TAG_Untagged = "Untagged";
  static inline const std::string TAG_Finish = "Finish";
  static inline const std::string TAG_DestroyOnTap = "DestroyOnTap";
  static inline const std::string TAG_StartFightPoint = "StartFightPoint";
  static inline const std::string TAG_Star3Content = "Star3Content";

  // The layer number of each name above, or -1 while the layer table lacks it.
  static int Default() { return Lookup(_Default, NAME_Default); }
  static int TransparentFX() { return Lookup(_TransparentFX, NAME_TransparentFX); }
  static int IgnoreRaycast() { return Lookup(_IgnoreRaycast, NAME_IgnoreRaycast); }
  static int Water() { return Lookup(_Water, NAME_Water); }
  static int UI() { return Lookup(_UI, NAME_UI); }
  static int Player() { return Lookup(_Player, NAME_Player); }
  static int Enemy() { return Lookup(_Enemy, NAME_Enemy); }
  static int Ground() { return Lookup(_Ground, NAME_Ground); }
  static int DestroyableDefault() { return Lookup(_DestroyableDefault, NAME_DestroyableDefault); }
  static int TriggerZone() { return Lookup(_TriggerZone, NAME_TriggerZone); }
  static int Kill() { return Lookup(_Kill, NAME_Kill); }
  static int Bonus() { return Lookup(_Bonus, NAME_Bonus); }
  static int GroundBorder() { return Lookup(_GroundBorder, NAME_GroundBorder); }
  static int Trash() { return Lookup(_Trash, NAME_Trash); }
  static int Detector() { return Lookup(_Detector, NAME_Detector); }

  // True when `layerMask` has `layer`; layers wrap at 32, so -1 (a missing layer) tests bit 31.
  static bool IsLayerInMask(int layer, LayerMask layerMask) { return layerMask.Contains(layer); }

 private:
  static int Lookup(int& cached, const std::string& name);

  static inline int _Default = -1;
  static inline int _TransparentFX = -1;
  static inline int _IgnoreRaycast = -1;
  static inline int _Water = -1;
  static inline int _UI = -1;
  static inline int _Player = -1;
  static inline int _Enemy = -1;
  static inline int _Ground = -1;
  static inline int _DestroyableDefault = -1;
  static inline int _TriggerZone = -1;
  static inline int _Kill = -1;
  static inline int _Bonus = -1;
  static inline int _GroundBorder = -1;
  static inline int _Trash = -1;
  static inline int _Detector = -1;
};
