#pragma once
// The bare side of the frame-against-physics benchmarks: a copy of the engine's own Box2D
// world, stepped alone; and the measured side's frame, in a function of its own so that a
// profile can collect just that (bench/run.sh: callgrind --toggle-collect).
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "platform/core/World.h"

namespace bh::bench {

/// One frame of the game, as measured.
[[gnu::noinline]] inline void MeasuredStep(World& world, float dt) { world.Step(dt); }

/// A bare Box2D world with a copy of every body and fixture of `src`, and the same settings.
inline std::unique_ptr<b2World> CopyOf(b2World& src) {
  auto w = std::make_unique<b2World>(src.GetGravity());
  w->SetAllowSleeping(src.GetAllowSleeping());
  w->SetWarmStarting(src.GetWarmStarting());
  w->SetContinuousPhysics(src.GetContinuousPhysics());
  w->SetSubStepping(src.GetSubStepping());
  // Box2D lists bodies newest first; copy oldest first so the proxies come in the same order.
  std::vector<b2Body*> bodies;
  for (b2Body* b = src.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
  for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
    const b2Body& b = **it;
    b2BodyDef d;
    d.type = b.GetType();
    d.position = b.GetPosition();
    d.angle = b.GetAngle();
    d.linearVelocity = b.GetLinearVelocity();
    d.angularVelocity = b.GetAngularVelocity();
    d.linearDamping = b.GetLinearDamping();
    d.angularDamping = b.GetAngularDamping();
    d.allowSleep = b.IsSleepingAllowed();
    d.awake = b.IsAwake();
    d.fixedRotation = b.IsFixedRotation();
    d.bullet = b.IsBullet();
    d.enabled = b.IsEnabled();
    d.gravityScale = b.GetGravityScale();
    b2Body* copy = w->CreateBody(&d);
    std::vector<const b2Fixture*> fixtures;
    for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
    for (auto ft = fixtures.rbegin(); ft != fixtures.rend(); ++ft) {
      const b2Fixture& f = **ft;
      b2FixtureDef fd;
      fd.shape = f.GetShape();
      fd.density = f.GetDensity();
      fd.friction = f.GetFriction();
      fd.restitution = f.GetRestitution();
      fd.isSensor = f.IsSensor();
      fd.filter = f.GetFilterData();
      copy->CreateFixture(&fd);
    }
    b2MassData md;
    b.GetMassData(&md);
    copy->SetMassData(&md);
  }
  return w;
}

}  // namespace bh::bench
