/*
 * Plays one clip at a time on the bones below its object. The Play overloads load a clip and hand
 * it to the private Start, which binds bones and rewinds; each Animate then advances the time,
 * applies the pose and calls the crossed events. A failed load leaves current playback as it was.
 */
#include "engine/animation/Animation.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/animation/AnimationWorld.h"

void Animation::Reflect(TypeBuilder<Animation>& t) {
  t.Field("clip", &Animation::clip).Field("playAutomatically", &Animation::playAutomatically);
  // As with an Animator's controller: a refused clip refuses the file naming it.
  t.Check([](const Animation& a) {
    std::string error;
    if (a.clip.empty() || AnimationLibrary::GetClip(a.clip, error)) return std::string();
    return error.empty() ? "cannot load \"" + a.clip + "\"" : error;
  });
}

void Animation::Awake() { AnimationWorld::Get().Add(this); }

void Animation::Start() {
  // A Play made before this moment wins; it is not restarted.
  if (playAutomatically && !_playing) Play();
}

bool Animation::Play() { return Play(clip); }

bool Animation::Play(const std::string& path) {
  ClipRef loaded = AnimationLibrary::LoadClip(path);
  return loaded && Start(loaded, loaded->loop);
}

bool Animation::Play(const std::string& path, bool loop) {
  ClipRef loaded = AnimationLibrary::LoadClip(path);
  return loaded && Start(loaded, loop);
}

void Animation::Stop() { _playing = false; }

bool Animation::Start(ClipRef loaded, bool loop) {
  if (loaded->loop != loop) {
    // This play loops otherwise than the file: a private copy that says so.
    auto copy = std::make_shared<AnimationClip>(*loaded);
    copy->loop = loop;
    if (loop)
      for (auto& e : copy->events)
        if (e.time >= copy->length) e.time = 0.0f;
    loaded = copy;
  }
  // Replaying the same shared clip keeps its binding; a private copy is a new pointer, so it binds
  // again.
  if (loaded != _clip) {
    _clip = std::move(loaded);
    std::vector<std::string> names;
    for (auto& track : _clip->tracks) names.push_back(track.bone);
    _bones.Bind(*gameObject(), names);
    _slots.clear();
    for (size_t i = 0; i < names.size(); ++i) _slots.push_back(static_cast<int>(i));
  }
  _playing = true;
  _time = 0.0f;
  return true;
}

void Animation::Animate(float deltaTime) {
  if (!_playing || !_clip) return;
  const AnimationClip& clip = *_clip;
  std::vector<std::string> operations;
  // Gathered from the time before the advance, and copied, since an operation may play another
  // clip and release this one.
  ClipSampling::CrossedEvents(clip, _time, deltaTime, [&](const ClipEvent& e) { operations.push_back(e.operation); });
  _time = ClipSampling::Advance(clip, _time, deltaTime);
  _pose.SetRest(_bones);
  ClipSampling::Sample(clip, _time, _slots, _bones, _pose);
  _pose.Apply(_bones);
  // Cleared before the operations run, so one that calls Play keeps its new playback.
  if (!clip.loop && _time >= clip.length) _playing = false;
  Handle<Component> self(this);
  for (auto& operation : operations) {
    // An operation may destroy this component; gameObject() must not be read after that.
    if (!self.IsAlive()) break;
    CallOperation(*gameObject(), operation);
  }
}
