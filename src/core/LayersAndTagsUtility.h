#pragma once
// One place for the layer and tag names the game depends on. Layer numbers come from the
// project's layer table by name and are cached per World once found; a name the table lacks
// yields -1 and is searched for again on the next read. Also holds the layer-in-mask test.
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
  static int Default() { return Lookup(Slot::Default, NAME_Default); }
  static int TransparentFX() { return Lookup(Slot::TransparentFX, NAME_TransparentFX); }
  static int IgnoreRaycast() { return Lookup(Slot::IgnoreRaycast, NAME_IgnoreRaycast); }
  static int Water() { return Lookup(Slot::Water, NAME_Water); }
  static int UI() { return Lookup(Slot::UI, NAME_UI); }
  static int Player() { return Lookup(Slot::Player, NAME_Player); }
  static int Enemy() { return Lookup(Slot::Enemy, NAME_Enemy); }
  static int Ground() { return Lookup(Slot::Ground, NAME_Ground); }
  static int DestroyableDefault() { return Lookup(Slot::DestroyableDefault, NAME_DestroyableDefault); }
  static int TriggerZone() { return Lookup(Slot::TriggerZone, NAME_TriggerZone); }
  static int Kill() { return Lookup(Slot::Kill, NAME_Kill); }
  static int Bonus() { return Lookup(Slot::Bonus, NAME_Bonus); }
  static int GroundBorder() { return Lookup(Slot::GroundBorder, NAME_GroundBorder); }
  static int Trash() { return Lookup(Slot::Trash, NAME_Trash); }
  static int Detector() { return Lookup(Slot::Detector, NAME_Detector); }

  // True when `layerMask` has `layer`; layers wrap at 32, so -1 (a missing layer) tests bit 31.
  static bool IsLayerInMask(int layer, LayerMask layerMask) { return layerMask.Contains(layer); }

 private:
  // Where each name's number is kept: on the current World, since the layer table comes with the
  // project that World loaded.
  enum class Slot {
    Default, TransparentFX, IgnoreRaycast, Water, UI, Player, Enemy, Ground,
    DestroyableDefault, TriggerZone, Kill, Bonus, GroundBorder, Trash, Detector,
    Count
  };
  struct LayerNumbers;
  static int Lookup(Slot slot, const std::string& name);
};
