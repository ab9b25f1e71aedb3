#pragma once
// A simple clip player for development aids: plays one clip file on the bones below its object
// (found by the names the clip keys), looping or once, and fires the clip's events on the
// object's components like the Animator does. No states, no parameters, no cross-fades.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/animation/AnimationData.h"
#include "engine/animation/Pose.h"

template <class T>
class TypeBuilder;

class Animation : public Component {
 public:
  static void Reflect(TypeBuilder<Animation>& t);

  std::string clip;                // the default clip file, relative to the assets folder
  bool playAutomatically = false;  // play `clip` when the object starts

  // Plays the default clip from its start; false (one log line) when it cannot be loaded.
  bool Play();
  // Plays the clip file `path` from its start, looping as the file says or as `loop` says.
  bool Play(const std::string& path);
  bool Play(const std::string& path, bool loop);
  void Stop();
  // True while a clip plays: always for a looping clip, until its end for one played once.
  bool IsPlaying() const { return _playing; }
  // The playing clip's time in seconds.
  float time() const { return _time; }

  void Awake() override;
  void Start() override;
  // One frame of playback; called by the animation system.
  void Animate(float deltaTime);

 private:
  bool Start(ClipRef clip, bool loop);

  ClipRef _clip;  // shared through the library cache (a private copy when looping otherwise)
  bool _playing = false;
  float _time = 0.0f;
  BoneBinding _bones;
  std::vector<int> _slots;  // track -> bone slot
  Pose _pose;
};
