#pragma once
// Ends a level that can no longer go anywhere. The squad's books lose a level only when nobody
// is left; a squad that stands for good against a wall no bomb will break, or in a pit it cannot
// climb out of, would otherwise keep the player waiting for ever. Once every living squad member
// has stayed within stillRadius of one spot for stillTime seconds (wide enough for the jostle of
// members held back by the one in front), and nothing is under way that
// could still move them, the watcher ends the level through the game controller: lost, or won
// when someone already reached the finish and the win only waited for members that never come.
//
// Under way means: the start gate still closed (the player has not begun), a fight, a climb or
// the walk to an arena place, a dig or a finger on the ground, or any loose body in motion (a bomb
// or ball dropping, a crate falling, bricks flying).
//
// A squad held where it stands by a zone (an amber zone, or a current pressing swimmers against a
// wall) waits for the player to dig it on, so it gets far longer: heldPatience seconds with no
// finger on the ground before the level ends. A player who walked away, or never saw the way on,
// still gets the lose screen instead of a level that runs for ever.
#include <vector>

#include "characters/PlayerCharacter.h"
#include "engine/ComponentRegistry.h"
#include "engine/physics/Rigidbody.h"

class StuckSquadWatcher : public Component {
 public:
  static void Reflect(TypeBuilder<StuckSquadWatcher>& t);

  // Set per scene.
  float stillTime = 2.5f;     // seconds every member must stand still before the level ends
  float stillRadius = 0.75f;  // a member that strays farther than this from its spot is moving
  float restSpeed = 0.2f;     // a loose body faster than this is still under way
  float heldPatience = 30.0f; // seconds a squad held by a zone may stand untouched before the level ends

  // Seconds the squad has stood still with nothing under way (0 while anything moves).
  float stuckFor() const { return _stuckFor; }
  // Whether the watcher has ended the level.
  bool hasEnded() const { return _ended; }

 protected:
  void Update() override;

 private:
  struct Spot {
    Handle<PlayerCharacter> member;  // not owned
    Vector3 at{0.0f};
  };
  // Whether the living members all stayed near their spots; moves the spots of those that did not.
  bool SquadStoodStill(const std::vector<PlayerCharacter*>& living);
  // Whether anything in the level could still move the squad (a zone's hold aside).
  bool SomethingUnderWay(const std::vector<PlayerCharacter*>& living);
  // Whether a zone holds or carries a living member where it stands.
  bool HeldByZone(const std::vector<PlayerCharacter*>& living) const;
  bool LooseBodyMoving();
  void Restart();

  std::vector<Spot> _spots;
  std::vector<Handle<Rigidbody>> _looseBodies;  // not owned; gathered when a still spell begins
  bool _looseBodiesGathered = false;
  float _stuckFor = 0.0f;
  bool _ended = false;
};
