#pragma once
// An engine module that the frame loop calls at fixed points (physics, animation, UI,
// rendering, audio). Each is owned by the world and found by type.
namespace bh {

class World;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  /// After input is sampled, before the fixed steps (UI event routing).
  virtual void OnInput(World&) {}
  /// Once per fixed step, after the components' FixedUpdate (physics step and callbacks).
  virtual void OnFixedStep(World&) {}
  /// After the step sequences resumed (animators).
  virtual void OnAnimate(World&) {}
  /// After LateUpdate and the end-of-frame destroys and loads.
  virtual void OnEndOfFrame(World&) {}
  /// Last: draw (or record) the frame.
  virtual void OnRender(World&) {}
};

}  // namespace bh
