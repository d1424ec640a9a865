#include "engine/physics/world_impl.h"

#include <algorithm>
#include <tuple>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

// Asleep, or never moving; a trigger always watches.
bool AtRest(const Entry& e) {
  if (e.kind == Entry::Kind::Static)
    return true;
  return e.kind == Entry::Kind::Body && !e.applied.isKinematic && !e.rigid->isActive();
}

Vector3 Velocity(const Entry* e) {
  return e ? e->Velocity() : Vector3(0);
}

// How fast `self` and `other` met, self's velocity minus other's. By the end of the step the
// solver has taken most of it away, so it is read from before the step; and Bullet answers a
// touch from within its margin a step before the two are near enough to report it, so of the
// two last steps it is the one in which they closed faster along `normal` (the first point's,
// towards self).
Vector3 MeetingVelocity(const Entry* self, const Entry* other, const Vector3& normal) {
  const auto relative = [&](bool earlier) {
    return (self ? self->MeetingVelocity(earlier) : Vector3(0)) -
           (other ? other->MeetingVelocity(earlier) : Vector3(0));
  };
  const Vector3 now = relative(false);
  const Vector3 earlier = relative(true);
  return glm::dot(earlier, normal) < glm::dot(now, normal) ? earlier : now;
}

bool Usable(const Component* c) {
  return c && !c->IsBeingDestroyed() && c->IsActiveAndEnabled();
}

// Collects every trigger volume a sweep passes.
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
  std::vector<const btCollisionObject*> hits;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    if (std::find(hits.begin(), hits.end(), r.m_hitCollisionObject) == hits.end()) {
      hits.push_back(r.m_hitCollisionObject);
    }
    return m_closestHitFraction;
  }
};

}  // namespace

// The index of this step's touch between a and b, made on first sight.
size_t PhysicsWorld::Impl::TouchFor(Entry* ea, Collider* a, Entry* eb, Collider* b, bool& swapped) {
  swapped = a->Serial() > b->Serial();
  if (swapped) {
    std::swap(a, b);
    std::swap(ea, eb);
  }
  const size_t found = touchIndex.FindOrAdd(a->Serial(), b->Serial(), touchCount);
  if (found != PairTable::kNone)
    return found;
  if (touchCount == touches.size())
    touches.emplace_back();
  Touch& t = touches[touchCount];
  t.sa = a->Serial();
  t.sb = b->Serial();
  t.a = a;
  t.b = b;
  t.ea = ea;
  t.eb = eb;
  t.trigger = a->isTrigger || b->isTrigger;
  t.resting = false;
  t.points.clear();
  return touchCount++;
}

void PhysicsWorld::Impl::CollectTouches() {
  touchCount = 0;
  touchIndex.Clear();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    // Most manifolds are of pairs that are near but not touching; skip those before reaching
    // for their objects.
    if (m->getNumContacts() == 0)
      continue;
    auto* ea = static_cast<Entry*>(m->getBody0()->getUserPointer());
    auto* eb = static_cast<Entry*>(m->getBody1()->getUserPointer());
    if (!ea || !eb)
      continue;
    // A body's own trigger volumes overlap it all the time.
    if (ea->body && ea->body == eb->body)
      continue;
    // Points of one manifold mostly name the same two colliders; look the pair up once.
    Collider* lastA = nullptr;
    Collider* lastB = nullptr;
    size_t touch = 0;
    bool swapped = false;
    const bool resting = AtRest(*ea) && AtRest(*eb);
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (pt.getDistance() > kContactTolerance)
        continue;
      Collider* a = ea->ColliderAt(pt.m_index0);
      Collider* b = eb->ColliderAt(pt.m_index1);
      if (!a || !b)
        continue;
      if (a != lastA || b != lastB) {
        const size_t made = touchCount;
        touch = TouchFor(ea, a, eb, b, swapped);
        // A pair is at rest only if every manifold between its colliders is.
        touches[touch].resting = touch == made ? resting : touches[touch].resting && resting;
        lastA = a;
        lastB = b;
      }
      Touch& t = touches[touch];
      if (t.trigger)
        continue;
      // Bullet's normal is on body 1, pointing towards body 0.
      const Vector3 n = FromBt(pt.m_normalWorldOnB);
      const Vector3 at =
          (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
      t.points.push_back({at, swapped ? -n : n, pt.getDistance()});
    }
  }
  SweepTriggers();
  sorted.resize(touchCount);
  for (size_t i = 0; i < touchCount; ++i)
    sorted[i] = {touches[i].sa, touches[i].sb, i};
  std::sort(sorted.begin(), sorted.end(), [](const Sorted& x, const Sorted& y) {
    return std::tie(x.sa, x.sb) < std::tie(y.sa, y.sb);
  });
}

// A fast body can cross a thin trigger volume between two steps; sweep its path for them.
void PhysicsWorld::Impl::SweepTriggers() {
  if (!anyTrigger)
    return;
  for (Entry* e : order) {
    if (e->kind != Entry::Kind::Body || !e->applied.continuous || e->applied.isKinematic ||
        e->innerRadius <= 0 || e->colliders.empty() || !e->colliders.front()) {
      continue;
    }
    const btTransform& after = e->rigid->getWorldTransform();
    const btScalar moved = (after.getOrigin() - e->before.getOrigin()).length();
    if (moved <= e->innerRadius)
      continue;
    btSphereShape probe(e->innerRadius);
    TriggerSweep sweep;
    sweep.m_collisionFilterGroup = kDynamicGroup;
    sweep.m_collisionFilterMask = kTriggerGroup;
    btTransform from = e->before, to = after;
    from.setRotation(btQuaternion::getIdentity());
    to.setRotation(btQuaternion::getIdentity());
    world.convexSweepTest(&probe, from, to, sweep);
    for (const btCollisionObject* hit : sweep.hits) {
      auto* trigger = static_cast<Entry*>(hit->getUserPointer());
      if (!trigger || trigger->kind != Entry::Kind::Trigger || trigger->body == e->body)
        continue;
      bool swapped = false;
      TouchFor(e, e->colliders.front(), trigger, trigger->own, swapped);
    }
  }
}

// Tells the components of `self`'s object (and of its rigid body's object, when that is
// another one) about `other`.
void PhysicsWorld::Impl::Tell(Event ev, bool trigger, Collider& self, Entry* selfEntry,
                              Collider& other, Entry* otherEntry, const Touch* touch, bool flip) {
  if (!Usable(&self) || other.IsDestroyed())
    return;
  if (!trigger) {
    contact.collider = &other;
    contact.otherObject = &other.Object();
    contact.otherBody =
        otherEntry && otherEntry->kind == Entry::Kind::Body ? otherEntry->body : nullptr;
    contact.thisCollider = &self;
    contact.points.clear();
    if (touch) {
      for (const ContactPoint& p : touch->points) {
        contact.points.push_back({p.point, flip ? -p.normal : p.normal, p.separation});
      }
    }
    if (ev == Event::Began) {
      const Vector3 normal = contact.points.empty() ? Vector3(0) : contact.points.front().normal;
      contact.relativeVelocity = MeetingVelocity(selfEntry, otherEntry, normal);
    } else {
      contact.relativeVelocity = Velocity(selfEntry) - Velocity(otherEntry);
    }
  }
  SceneObject* targets[2] = {&self.Object(), nullptr};
  RigidBody* body = selfEntry ? selfEntry->body : nullptr;
  if (body && &body->Object() != &self.Object())
    targets[1] = &body->Object();
  for (SceneObject* target : targets) {
    if (!target)
      continue;
    const auto& comps = target->Components();
    for (size_t i = 0; i < comps.size(); ++i) {
      Component& c = *comps[i];
      if (!Usable(&c))
        continue;
      // A receiver may have made the reporting collider inactive; it hears no more.
      if (!Usable(&self))
        return;
      engine.CallHook(c, [&] {
        if (trigger) {
          if (ev == Event::Began)
            c.OnTriggerEntered(other);
          if (ev == Event::Staying)
            c.OnTriggerStaying(other);
          if (ev == Event::Ended)
            c.OnTriggerExited(other);
        } else {
          if (ev == Event::Began)
            c.OnContactBegan(contact);
          if (ev == Event::Staying)
            c.OnContactStaying(contact);
          if (ev == Event::Ended)
            c.OnContactEnded(contact);
        }
      });
    }
  }
}

Entry* PhysicsWorld::Impl::EntryOf(Collider* c) const {
  if (!c || c->IsDestroyed())
    return nullptr;
  if (auto it = entries.find(c); it != entries.end())
    return it->second.get();
  if (RigidBody* b = c->AttachedRigidBody())
    return BodyEntry(b);
  return nullptr;
}

void PhysicsWorld::Impl::Report() {
  CollectTouches();
  // The events of the step are fixed before any is told, so what the receivers change
  // (disabling, deactivating, destroying) only affects who still hears.
  events.clear();
  now.clear();
  constexpr size_t npos = static_cast<size_t>(-1);
  size_t i = 0, j = 0;
  while (i < previous.size() || j < sorted.size()) {
    const Previous* p = i < previous.size() ? &previous[i] : nullptr;
    const Touch* t = j < sorted.size() ? &touches[sorted[j].touch] : nullptr;
    const auto keyP = p ? std::pair(p->sa, p->sb) : std::pair(~0ull, ~0ull);
    const auto keyT = t ? std::pair(t->sa, t->sb) : std::pair(~0ull, ~0ull);
    if (t && (!p || keyT < keyP)) {
      events.push_back({Event::Began, t->trigger, t->a, t->b, sorted[j].touch});
      now.push_back({t->sa, t->sb, t->a, t->b, t->trigger});
      ++j;
    } else if (p && (!t || keyP < keyT)) {
      events.push_back({Event::Ended, p->trigger, p->a, p->b, npos});
      ++i;
    } else {
      if (!t->resting)
        events.push_back({Event::Staying, t->trigger, t->a, t->b, sorted[j].touch});
      now.push_back({t->sa, t->sb, t->a, t->b, t->trigger});
      ++i;
      ++j;
    }
  }
  std::swap(previous, now);
  for (size_t k = 0; k < events.size(); ++k) {
    const Pending ev = events[k];
    const Touch* touch = ev.touch == npos ? nullptr : &touches[ev.touch];
    Entry* ea = touch ? touch->ea : EntryOf(ev.a);
    Entry* eb = touch ? touch->eb : EntryOf(ev.b);
    Tell(ev.ev, ev.trigger, *ev.a, ea, *ev.b, eb, touch, false);
    Tell(ev.ev, ev.trigger, *ev.b, eb, *ev.a, ea, touch, true);
  }
}

}  // namespace engine
