"""Writes the figure rig, the animation clips, the controllers and the figure templates under
assets/ (anim/ and figures/). The JSON it writes is the source the game reads; edit here and run
it again (python3 tools/anim/make_animation_data.py [ASSETS_DIR]) to change the figures or their
motions. ASSETS_DIR defaults to the game's own assets folder."""
import json, os, math, sys
ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
  os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
L = -1  # x side of the figure's left (facing +z)
R = -L

def side(s): return L if s == 'L' else R

bones = [
  ("Pelvis", None, [0, 0.95, 0]),
  ("Spine", "Pelvis", [0, 0.06, 0]),
  ("Head", "Spine", [0, 0.56, 0]),
]
for s in "LR":
  bones += [
    (f"UpperArm.{s}", "Spine", [side(s) * 0.23, 0.47, 0]),
    (f"LowerArm.{s}", f"UpperArm.{s}", [0, -0.28, 0]),
    (f"Hand.{s}", f"LowerArm.{s}", [0, -0.26, 0]),
  ]
for s in "LR":
  bones += [
    (f"UpperLeg.{s}", "Pelvis", [side(s) * 0.1, -0.06, 0]),
    (f"LowerLeg.{s}", f"UpperLeg.{s}", [0, -0.42, 0]),
    (f"Foot.{s}", f"LowerLeg.{s}", [0, -0.42, 0]),
  ]

def dump(path, obj):
  os.makedirs(os.path.dirname(path), exist_ok=True)
  with open(path, 'w') as f:
    f.write(json.dumps(obj, indent=1) + "\n")

# ---- rig
dump(f"{ROOT}/anim/rig.json", {"bones": [
  dict(name=n, **({"parent": p} if p else {}), position=pos) for n, p, pos in bones]})

# ---- figures
def mesh(name, shape, pos, scale, color, rot=None):
  o = {"name": name, "position": pos, "scale": scale,
       "components": [{"type": "MeshRenderer", "mesh": shape, "color": color}]}
  if rot: o["rotation"] = rot
  return o

def figure(name, palette, controller, extra_components=(), extra_children=()):
  shirt, shorts, skin, shoe, hair = palette["shirt"], palette["shorts"], palette["skin"], palette["shoe"], palette["hair"]
  meshes = {
    "Pelvis": [mesh("Mesh", "Box", [0, -0.02, 0], [0.34, 0.18, 0.22], shorts)],
    "Spine": [mesh("Mesh", "Capsule", [0, 0.25, 0], [0.36, 0.27, 0.24], shirt),
              mesh("Neck", "Cylinder", [0, 0.5, 0], [0.09, 0.05, 0.09], skin)],
    "Head": [mesh("Mesh", "Sphere", [0, 0.13, 0], [0.25, 0.27, 0.25], skin),
             mesh("Hair", "Sphere", [0, 0.18, -0.015], [0.265, 0.22, 0.265], hair),
             mesh("Eye.L", "Sphere", [L * 0.05, 0.14, 0.115], [0.035, 0.045, 0.02], "#222222"),
             mesh("Eye.R", "Sphere", [R * 0.05, 0.14, 0.115], [0.035, 0.045, 0.02], "#222222"),
             mesh("Nose", "Sphere", [0, 0.1, 0.125], [0.04, 0.05, 0.04], palette["nose"])],
  }
  for s in "LR":
    meshes[f"UpperArm.{s}"] = [mesh("Mesh", "Capsule", [0, -0.13, 0], [0.1, 0.15, 0.1], shirt)]
    meshes[f"LowerArm.{s}"] = [mesh("Mesh", "Capsule", [0, -0.12, 0], [0.085, 0.14, 0.085], skin)]
    meshes[f"Hand.{s}"] = [mesh("Mesh", "Sphere", [0, -0.04, 0], [0.1, 0.11, 0.08], skin)]
    meshes[f"UpperLeg.{s}"] = [mesh("Mesh", "Capsule", [0, -0.2, 0], [0.14, 0.23, 0.14], shorts)]
    meshes[f"LowerLeg.{s}"] = [mesh("Mesh", "Capsule", [0, -0.2, 0], [0.11, 0.22, 0.11], palette["sock"])]
    meshes[f"Foot.{s}"] = [mesh("Mesh", "Box", [0, -0.01, 0.05], [0.11, 0.07, 0.25], shoe)]
  objs = {}
  for n, p, pos in bones:
    objs[n] = {"name": n, "position": pos, "children": list(meshes.get(n, []))}
  tops = []
  for n, p, pos in bones:
    if p: objs[p]["children"].append(objs[n])
    else: tops.append(objs[n])
  comps = [{"type": "Animator", "controller": controller, "rig": "anim/rig"}] + list(extra_components)
  return {"name": name, "components": comps, "children": tops + list(extra_children)}

player = dict(shirt="#e8412c", shorts="#1f3f8f", skin="#f1c6a0", shoe="#202020", hair="#3b2416", sock="#f4f4f4", nose="#e6b08c")
fan = dict(shirt="#f2b632", shorts="#3d4a5c", skin="#d9a27a", shoe="#2b2b2b", hair="#1c1c1c", sock="#d9a27a", nose="#c98f68")
fan2 = dict(shirt="#2f9fd8", shorts="#2d2d3a", skin="#f0c8a4", shoe="#3a3a3a", hair="#8a5a2b", sock="#f0c8a4", nose="#e0b08a")
dump(f"{ROOT}/figures/Figure.json", figure("Figure", player, "anim/controllers/Soccer"))
seat = {"name": "Seat", "position": [0, 0.23, -0.05], "scale": [0.55, 0.46, 0.45],
        "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#7a7f8a"}]}
dump(f"{ROOT}/figures/SeatedSpectator.json",
     figure("SeatedSpectator", fan, "anim/controllers/AudienceSit",
            [{"type": "AudienceSitAnimation"}], [seat]))
dump(f"{ROOT}/figures/StandingSpectator.json",
     figure("StandingSpectator", fan2, "anim/controllers/AudienceStanding",
            [{"type": "AudienceStandingAnimation"}]))

# ---- the runner: the same rig with a ragdoll, a body per limb, held by the animation (kinematic)
# until it is let go. Each body sits at the middle of its limb, so it swings about its joint as a
# limb would; the limb's meshes hang below the body, so they show where physics puts it.
# (bone, body centre in bone space, collider, mass, joint to the parent body or None)
def cone(twist, bend, s1, s2, tw): return {"type": "ConeTwistJoint", "twistAxis": twist, "bendAxis": bend, "swingSpan1": s1, "swingSpan2": s2, "twistSpan": tw}
def hinge(lo, hi): return {"type": "HingeJoint", "axis": [1, 0, 0], "useLimits": True, "lowerLimit": lo, "upperLimit": hi}
def capsule(r, h): return {"type": "CapsuleCollider", "radius": r, "height": h}
ragdoll = [
  ("Pelvis", [0, -0.02, 0], {"type": "BoxCollider", "size": [0.28, 0.18, 0.2]}, 10, None, None),
  ("Spine", [0, 0.25, 0], {"type": "BoxCollider", "size": [0.3, 0.46, 0.2]}, 20, "Pelvis", cone([0, 1, 0], [1, 0, 0], 35, 20, 25)),
  ("Head", [0, 0.13, 0], {"type": "SphereCollider", "radius": 0.13}, 5, "Spine", cone([0, 1, 0], [1, 0, 0], 40, 30, 50)),
]
for s in "LR":
  ragdoll += [
    (f"UpperArm.{s}", [0, -0.13, 0], capsule(0.05, 0.28), 2.5, "Spine", cone([0, -1, 0], [1, 0, 0], 80, 70, 40)),
    (f"LowerArm.{s}", [0, -0.15, 0], capsule(0.045, 0.36), 1.8, f"UpperArm.{s}", hinge(-150, 2)),
    (f"UpperLeg.{s}", [0, -0.2, 0], capsule(0.07, 0.42), 8, "Pelvis", cone([0, -1, 0.45], [1, 0, 0], 60, 35, 20)),
    (f"LowerLeg.{s}", [0, -0.2, 0], capsule(0.055, 0.42), 4.5, f"UpperLeg.{s}", hinge(-2, 150)),
  ]
# Meshes of bones that have no body of their own ride on the body of the limb they end.
carried = {"Hand.L": "LowerArm.L", "Hand.R": "LowerArm.R", "Foot.L": "LowerLeg.L", "Foot.R": "LowerLeg.R"}

def bone_depth(n):
  parents = {b: p for b, p, _ in bones}
  d = 1
  while parents[n]:
    n = parents[n]; d += 1
  return d

def runner_figure(name, palette, controller):
  fig = figure(name, palette, controller)
  objs = {}
  def index(o):
    objs[o["name"]] = o
    for c in o.get("children", []):
      if c["name"] in dict((b[0], 0) for b in bones): index(c)
  for top in fig["children"]: index(top)
  pos = {n: p for n, _, p in bones}
  for bone, centre, collider, mass, parent, joint in ragdoll:
    o = objs[bone]
    meshes = [c for c in o["children"] if c["name"] not in pos]
    o["children"] = [c for c in o["children"] if c["name"] in pos]
    for m in meshes:
      m["position"] = [round(a - b, 4) for a, b in zip(m["position"], centre)]
    for extra, owner in carried.items():
      if owner != bone: continue
      eo = objs[extra]
      offset = [a - b for a, b in zip(pos[extra], centre)]
      for m in [c for c in eo["children"] if c["name"] not in pos]:
        moved = dict(m); moved["name"] = extra + "." + m["name"]
        moved["position"] = [round(a + b, 4) for a, b in zip(m["position"], offset)]
        meshes.append(moved)
        if extra.startswith("Foot"):
          meshes.append({"name": "Sole", "position": moved["position"],
                         "components": [{"type": "BoxCollider", "size": [0.1, 0.07, 0.24]}]})
      eo["children"] = [c for c in eo["children"] if c["name"] in pos]
    up = "/".join([".."] * (bone_depth(bone) + 1))
    comps = [{"type": "RigidBody", "mass": mass, "isKinematic": True, "drag": 0.05, "angularDrag": 0.6,
              "friction": 0.8, "ignoreCollisionsWith": [up]}, collider]
    if joint:
      j = dict(joint)
      # from Bone/Body up to the parent bone, then to its body (ragdoll parents are the rig's)
      j["connectedBody"] = "../../Body"
      j["anchor"] = [-c for c in centre]
      comps.append(j)
    o["children"].insert(0, {"name": "Body", "position": centre, "components": comps, "children": meshes})
  fig["tag"] = "Player"
  fig["components"] += [
    {"type": "RigidBody", "mass": 60, "friction": 0, "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True},
    {"type": "CapsuleCollider", "radius": 0.42, "height": 1.8, "center": [0, 0.9, 0]},
    {"type": "RagdollController", "ragdollObject": "./Pelvis"},
    {"type": "Level14MoveController", "moveSpeed": 0.08, "moveJumpSpeed": 0.1, "waitTime": 0.1, "isStartMove": False,
     "lookAtTarget": "./Spectacle", "isLookAtCamera": False, "rotatePlayerVector3": [0, 180, 0], "rotateTime": 0.4},
    {"type": "CollisionToBlockAction", "ragdollController": ".", "level14MoveController": ".", "waitRagdoll": 0.35,
     "rigidbody": ".", "addFailedPowerX": -9000, "addFailedPowerY": 6000}]
  fig["children"].append({"name": "Spectacle", "position": [0, 1.6, 3]})
  return fig
runner_kit = dict(shirt="#ffd23f", shorts="#1b998b", skin="#e8b48a", shoe="#f4f4f4", hair="#2b1a10", sock="#1b998b", nose="#d9a079")
dump(f"{ROOT}/figures/Runner.json", runner_figure("Runner", runner_kit, "anim/controllers/Runner"))

# ---- clips
def clip(name, length, tracks, loop=False, events=None):
  out = {"length": length, "loop": loop, "tracks": {}}
  for bone, parts in tracks.items():
    t = {}
    for kind in ("rotation", "position"):
      if kind in parts:
        t[kind] = [[k[0]] + list(k[1]) for k in parts[kind]]
    out["tracks"][bone] = t
  if events: out["events"] = events
  dump(f"{ROOT}/anim/clips/{name}.json", out)

def rot(*keys): return {"rotation": list(keys)}
def both(r, p): return {"rotation": r, "position": p}

def arms_down(a=8):
  return {"UpperArm.L": rot((0, [0, 0, -L * a])), "UpperArm.R": rot((0, [0, 0, -R * a]))}

def zside(s, deg):
  """Rotation about z that swings the arm of side s outwards by deg."""
  return side(s) * deg

# idle: breathing and a little sway
clip("idle", 2.4, {
  "Spine": rot((0, [0, 0, 0]), (1.2, [2, 0, 1]), (2.4, [0, 0, 0])),
  "Head": rot((0, [0, 0, 0]), (1.2, [-2, 4, 0]), (2.4, [0, 0, 0])),
  "UpperArm.L": rot((0, [0, 0, zside('L', 8)]), (1.2, [-3, 0, zside('L', 11)]), (2.4, [0, 0, zside('L', 8)])),
  "UpperArm.R": rot((0, [0, 0, zside('R', 8)]), (1.2, [-3, 0, zside('R', 11)]), (2.4, [0, 0, zside('R', 8)])),
  "LowerArm.L": rot((0, [-10, 0, 0])), "LowerArm.R": rot((0, [-10, 0, 0])),
}, loop=True)

# soccer kick with the right foot: wind-up, strike (0.45 s), follow-through, settle
clip("soccer_kick", 1.3, {
  "Pelvis": both([(0, [0, 0, 0]), (0.25, [0, -15, 0]), (0.45, [0, 10, 0]), (0.7, [0, 20, 0]), (1.3, [0, 10, 0])],
                 [(0, [0, 0, 0]), (0.25, [0, -0.03, -0.05]), (0.45, [0, 0, 0.08]), (0.7, [0, 0.02, 0.2]), (1.3, [0, 0, 0.25])]),
  "Spine": rot((0, [0, 0, 0]), (0.25, [8, 10, 0]), (0.45, [-12, -10, 0]), (0.7, [-15, -15, 0]), (1.3, [-3, -5, 0])),
  "UpperLeg.R": rot((0, [0, 0, 0]), (0.25, [45, 0, 0]), (0.45, [-45, 0, 0]), (0.7, [-85, 0, 0]), (1.3, [-5, 0, 0])),
  "LowerLeg.R": rot((0, [0, 0, 0]), (0.25, [85, 0, 0]), (0.45, [15, 0, 0]), (0.7, [10, 0, 0]), (1.3, [5, 0, 0])),
  "Foot.R": rot((0, [0, 0, 0]), (0.25, [20, 0, 0]), (0.45, [30, 0, 0]), (1.3, [0, 0, 0])),
  "UpperLeg.L": rot((0, [0, 0, 0]), (0.25, [-10, 0, 0]), (0.45, [5, 0, 0]), (1.3, [5, 0, 0])),
  "LowerLeg.L": rot((0, [0, 0, 0]), (0.25, [20, 0, 0]), (0.45, [15, 0, 0]), (1.3, [5, 0, 0])),
  "UpperArm.L": rot((0, [0, 0, zside('L', 10)]), (0.25, [-20, 0, zside('L', 50)]), (0.45, [-40, 0, zside('L', 60)]), (0.7, [-30, 0, zside('L', 55)]), (1.3, [0, 0, zside('L', 15)])),
  "UpperArm.R": rot((0, [0, 0, zside('R', 10)]), (0.25, [-40, 0, zside('R', 35)]), (0.45, [30, 0, zside('R', 45)]), (0.7, [40, 0, zside('R', 40)]), (1.3, [0, 0, zside('R', 12)])),
  "LowerArm.L": rot((0, [-10, 0, 0]), (0.45, [-40, 0, 0]), (1.3, [-15, 0, 0])),
  "LowerArm.R": rot((0, [-10, 0, 0]), (0.45, [-30, 0, 0]), (1.3, [-15, 0, 0])),
})

# golf: address (held as the idle) and the swing, side-on to the target (target towards +x)
addr_spine = [40, 0, 0]
golf_arms = lambda twist, lift: {
  "UpperArm.L": [-35 - lift, 0, zside('L', -12)], "UpperArm.R": [-35 - lift, 0, zside('R', -12)]}
clip("golf_address", 2.0, {
  "Pelvis": both([(0, [0, 0, 0])], [(0, [0, -0.06, -0.06])]),
  "Spine": rot((0, addr_spine), (1.0, [41, 0, 0]), (2.0, addr_spine)),
  "Head": rot((0, [-25, 0, 0])),
  "UpperLeg.L": rot((0, [-15, 0, zside('L', 6)])), "UpperLeg.R": rot((0, [-15, 0, zside('R', 6)])),
  "LowerLeg.L": rot((0, [25, 0, 0])), "LowerLeg.R": rot((0, [25, 0, 0])),
  "UpperArm.L": rot((0, [-40, 0, zside('L', -14)])), "UpperArm.R": rot((0, [-40, 0, zside('R', -14)])),
  "LowerArm.L": rot((0, [-10, 0, 0])), "LowerArm.R": rot((0, [-10, 0, 0])),
}, loop=True)
clip("golf_swing", 2.0, {
  "Pelvis": both([(0, [0, 0, 0]), (0.7, [0, -25, 0]), (1.0, [0, 15, 0]), (1.4, [0, 45, 0]), (2.0, [0, 45, 0])],
                 [(0, [0, -0.06, -0.06])]),
  "Spine": rot((0, addr_spine), (0.7, [30, -70, 0]), (1.0, [40, 10, 0]), (1.4, [5, 80, 0]), (2.0, [0, 85, 0])),
  "Head": rot((0, [-25, 0, 0]), (0.7, [-20, 50, 0]), (1.0, [-25, 0, 0]), (1.4, [0, -40, 0]), (2.0, [5, -50, 0])),
  "UpperLeg.L": rot((0, [-15, 0, zside('L', 6)])), "UpperLeg.R": rot((0, [-15, 0, zside('R', 6)]), (1.4, [-5, 0, zside('R', 2)])),
  "LowerLeg.L": rot((0, [25, 0, 0]), (1.4, [10, 0, 0])), "LowerLeg.R": rot((0, [25, 0, 0]), (1.4, [50, 0, 0])),
  "Foot.R": rot((0, [0, 0, 0]), (1.4, [40, 0, 0])),
  "UpperArm.L": rot((0, [-40, 0, zside('L', -14)]), (0.7, [-150, 0, zside('L', -40)]), (1.0, [-40, 0, zside('L', -10)]), (1.4, [-140, 0, zside('L', 10)]), (2.0, [-160, 0, zside('L', 15)])),
  "UpperArm.R": rot((0, [-40, 0, zside('R', -14)]), (0.7, [-140, 0, zside('R', 10)]), (1.0, [-40, 0, zside('R', -14)]), (1.4, [-150, 0, zside('R', -40)]), (2.0, [-165, 0, zside('R', -40)])),
  "LowerArm.L": rot((0, [-10, 0, 0]), (0.7, [-10, 0, 0]), (1.4, [-60, 0, 0]), (2.0, [-80, 0, 0])),
  "LowerArm.R": rot((0, [-10, 0, 0]), (0.7, [-70, 0, 0]), (1.0, [-5, 0, 0]), (2.0, [-10, 0, 0])),
})

# ping-pong: ready crouch (idle) and a forehand stroke with the right arm (upper-body layer)
clip("ping_pong_ready", 1.0, {
  "Pelvis": both([(0, [0, 0, 0])], [(0, [0, -0.07, 0]), (0.5, [0, -0.09, 0]), (1.0, [0, -0.07, 0])]),
  "Spine": rot((0, [20, 0, 0])),
  "Head": rot((0, [-15, 0, 0])),
  "UpperLeg.L": rot((0, [-25, 0, zside('L', 10)])), "UpperLeg.R": rot((0, [-25, 0, zside('R', 10)])),
  "LowerLeg.L": rot((0, [40, 0, 0])), "LowerLeg.R": rot((0, [40, 0, 0])),
  "Foot.L": rot((0, [-15, 0, 0])), "Foot.R": rot((0, [-15, 0, 0])),
  "UpperArm.L": rot((0, [-35, 0, zside('L', 20)])), "UpperArm.R": rot((0, [-30, 0, zside('R', 25)])),
  "LowerArm.L": rot((0, [-60, 0, 0])), "LowerArm.R": rot((0, [-70, 0, 0])),
}, loop=True)
clip("ping_pong_stroke", 0.8, {
  "Spine": rot((0, [20, 0, 0]), (0.25, [20, -35, 0]), (0.45, [18, 30, 0]), (0.8, [20, 0, 0])),
  "UpperArm.R": rot((0, [-30, 0, zside('R', 25)]), (0.25, [-10, 40, zside('R', 55)]), (0.45, [-90, -30, zside('R', 20)]), (0.6, [-110, -40, zside('R', 0)]), (0.8, [-30, 0, zside('R', 25)])),
  "LowerArm.R": rot((0, [-70, 0, 0]), (0.25, [-50, 0, 0]), (0.45, [-60, 0, 0]), (0.6, [-90, 0, 0]), (0.8, [-70, 0, 0])),
  "UpperArm.L": rot((0, [-35, 0, zside('L', 20)]), (0.25, [-50, 0, zside('L', 30)]), (0.8, [-35, 0, zside('L', 20)])),
})

# overarm throw with the right arm: step with the left leg, release at 0.5 s
clip("throw", 1.1, {
  "Pelvis": both([(0, [0, 0, 0]), (0.3, [0, -30, 0]), (0.5, [0, 15, 0]), (1.1, [0, 10, 0])],
                 [(0, [0, 0, 0]), (0.3, [0, -0.04, -0.08]), (0.5, [0, -0.06, 0.12]), (1.1, [0, -0.02, 0.15])]),
  "Spine": rot((0, [0, 0, 0]), (0.3, [-15, -25, zside('L', 8)]), (0.5, [25, 20, 0]), (0.7, [35, 25, 0]), (1.1, [10, 5, 0])),
  "UpperArm.R": rot((0, [0, 0, zside('R', 10)]), (0.3, [40, 0, zside('R', 120)]), (0.5, [-160, 0, zside('R', 20)]), (0.7, [-60, 0, zside('R', -20)]), (1.1, [-10, 0, zside('R', 10)])),
  "LowerArm.R": rot((0, [-10, 0, 0]), (0.3, [-100, 0, 0]), (0.5, [-20, 0, 0]), (1.1, [-15, 0, 0])),
  "UpperArm.L": rot((0, [0, 0, zside('L', 10)]), (0.3, [-80, 0, zside('L', 20)]), (0.5, [-20, 0, zside('L', 35)]), (1.1, [0, 0, zside('L', 12)])),
  "UpperLeg.L": rot((0, [0, 0, 0]), (0.3, [-50, 0, 0]), (0.5, [-35, 0, 0]), (1.1, [-25, 0, 0])),
  "LowerLeg.L": rot((0, [0, 0, 0]), (0.3, [60, 0, 0]), (0.5, [15, 0, 0]), (1.1, [10, 0, 0])),
  "UpperLeg.R": rot((0, [0, 0, 0]), (0.5, [20, 0, 0]), (1.1, [15, 0, 0])),
  "LowerLeg.R": rot((0, [0, 0, 0]), (0.5, [30, 0, 0]), (1.1, [15, 0, 0])),
})

# pitch: knee lift wind-up, stride, release at 0.9 s, follow-through
clip("pitch", 1.5, {
  "Pelvis": both([(0, [0, 0, 0]), (0.5, [0, -60, 0]), (0.9, [0, 10, 0]), (1.5, [0, 15, 0])],
                 [(0, [0, 0, 0]), (0.5, [0, 0.03, -0.05]), (0.9, [0, -0.12, 0.3]), (1.5, [0, -0.06, 0.35])]),
  "Spine": rot((0, [0, 0, 0]), (0.5, [-10, -20, 0]), (0.9, [35, 25, 0]), (1.1, [45, 30, 0]), (1.5, [20, 10, 0])),
  "UpperLeg.L": rot((0, [0, 0, 0]), (0.5, [-95, 0, 0]), (0.9, [-50, 0, 0]), (1.5, [-30, 0, 0])),
  "LowerLeg.L": rot((0, [0, 0, 0]), (0.5, [100, 0, 0]), (0.9, [30, 0, 0]), (1.5, [20, 0, 0])),
  "UpperLeg.R": rot((0, [0, 0, 0]), (0.5, [0, 0, 0]), (0.9, [25, 0, 0]), (1.5, [30, 0, 0])),
  "LowerLeg.R": rot((0, [0, 0, 0]), (0.5, [10, 0, 0]), (0.9, [40, 0, 0]), (1.5, [60, 0, 0])),
  "UpperArm.R": rot((0, [-40, 0, zside('R', -15)]), (0.5, [-40, 0, zside('R', -10)]), (0.75, [40, 0, zside('R', 110)]), (0.9, [-160, 0, zside('R', 15)]), (1.1, [-50, 0, zside('R', -25)]), (1.5, [-10, 0, zside('R', 10)])),
  "LowerArm.R": rot((0, [-60, 0, 0]), (0.75, [-100, 0, 0]), (0.9, [-15, 0, 0]), (1.5, [-15, 0, 0])),
  "UpperArm.L": rot((0, [-40, 0, zside('L', -15)]), (0.5, [-40, 0, zside('L', -10)]), (0.75, [-90, 0, zside('L', 30)]), (0.9, [-20, 0, zside('L', 40)]), (1.5, [0, 0, zside('L', 12)])),
  "LowerArm.L": rot((0, [-60, 0, 0]), (0.75, [-30, 0, 0]), (1.5, [-15, 0, 0])),
})

# batter: stance (idle), and the swing; the hit's verge is at 0.6 s, contact at 0.7 s
bat_stance = {
  "Pelvis": ([0, -90, 0], [0, -0.06, 0]),
  "Spine": [10, 0, 0],
  "Head": [0, 80, 0],
  "UpperArm.L": [-70, 0, zside('L', -10)], "UpperArm.R": [-40, 0, zside('R', 45)],
  "LowerArm.L": [-90, 0, 0], "LowerArm.R": [-110, 0, 0],
}
clip("batter_stance", 2.0, {
  "Pelvis": both([(0, [0, -90, 0])], [(0, [0, -0.06, 0]), (1.0, [0, -0.08, 0]), (2.0, [0, -0.06, 0])]),
  "Spine": rot((0, [10, 0, 0]), (1.0, [10, -8, 0]), (2.0, [10, 0, 0])),
  "Head": rot((0, [0, 80, 0])),
  "UpperLeg.L": rot((0, [-15, 0, zside('L', 12)])), "UpperLeg.R": rot((0, [-15, 0, zside('R', 12)])),
  "LowerLeg.L": rot((0, [25, 0, 0])), "LowerLeg.R": rot((0, [25, 0, 0])),
  "UpperArm.L": rot((0, [-70, 0, zside('L', -10)])), "UpperArm.R": rot((0, [-40, 0, zside('R', 45)])),
  "LowerArm.L": rot((0, [-90, 0, 0])), "LowerArm.R": rot((0, [-110, 0, 0])),
}, loop=True)
clip("batter_swing", 1.3, {
  "Pelvis": both([(0, [0, -90, 0]), (0.35, [0, -105, 0]), (0.6, [0, -60, 0]), (0.7, [0, -25, 0]), (1.0, [0, 10, 0]), (1.3, [0, 15, 0])],
                 [(0, [0, -0.06, 0]), (0.35, [0, -0.05, 0]), (0.6, [0, -0.1, 0]), (1.3, [0, -0.06, 0])]),
  "Spine": rot((0, [10, 0, 0]), (0.35, [10, -25, 0]), (0.6, [12, -10, 0]), (0.7, [10, 30, 0]), (1.0, [5, 70, 0]), (1.3, [5, 75, 0])),
  "Head": rot((0, [0, 80, 0]), (0.6, [5, 75, 0]), (0.7, [5, 45, 0]), (1.3, [0, 10, 0])),
  "UpperLeg.L": rot((0, [-15, 0, zside('L', 12)]), (0.35, [-40, 0, zside('L', 5)]), (0.6, [-25, 0, zside('L', 18)]), (1.3, [-10, 0, zside('L', 15)])),
  "LowerLeg.L": rot((0, [25, 0, 0]), (0.35, [45, 0, 0]), (0.6, [20, 0, 0]), (1.3, [10, 0, 0])),
  "UpperLeg.R": rot((0, [-15, 0, zside('R', 12)]), (0.7, [-10, 0, zside('R', 10)]), (1.3, [-5, 0, zside('R', 5)])),
  "LowerLeg.R": rot((0, [25, 0, 0]), (0.7, [45, 0, 0]), (1.3, [55, 0, 0])),
  "Foot.R": rot((0, [0, 0, 0]), (0.7, [25, 0, 0]), (1.3, [35, 0, 0])),
  "UpperArm.L": rot((0, [-70, 0, zside('L', -10)]), (0.35, [-80, 0, zside('L', -25)]), (0.6, [-75, 0, zside('L', -5)]), (0.7, [-80, 0, zside('L', 15)]), (1.0, [-120, 0, zside('L', 45)]), (1.3, [-130, 0, zside('L', 50)])),
  "UpperArm.R": rot((0, [-40, 0, zside('R', 45)]), (0.35, [-30, 0, zside('R', 60)]), (0.6, [-65, 0, zside('R', 20)]), (0.7, [-85, 0, zside('R', -5)]), (1.0, [-110, 0, zside('R', -35)]), (1.3, [-115, 0, zside('R', -40)])),
  "LowerArm.L": rot((0, [-90, 0, 0]), (0.6, [-30, 0, 0]), (0.7, [-5, 0, 0]), (1.0, [-60, 0, 0]), (1.3, [-90, 0, 0])),
  "LowerArm.R": rot((0, [-110, 0, 0]), (0.6, [-60, 0, 0]), (0.7, [-10, 0, 0]), (1.0, [-40, 0, 0]), (1.3, [-70, 0, 0])),
})

# the watching player's hand goes up (left hand, dropping the ball), then stays
clip("hand_up", 0.6, {
  "UpperArm.L": rot((0, [0, 0, zside('L', 10)]), (0.35, [-150, 0, zside('L', 10)]), (0.6, [-160, 0, zside('L', 8)])),
  "LowerArm.L": rot((0, [-10, 0, 0]), (0.35, [-5, 0, 0])),
  "Head": rot((0, [0, 0, 0]), (0.6, [-20, 0, 0])),
})

# ---- wins: cheers that read from far away
def up(s, lift, out=20): return [-lift, 0, zside(s, out)]
clip("win_0", 0.8, {  # both arms pumping overhead
  "UpperArm.L": rot((0, up('L', 170, 25)), (0.4, up('L', 140, 40)), (0.8, up('L', 170, 25))),
  "UpperArm.R": rot((0, up('R', 170, 25)), (0.4, up('R', 140, 40)), (0.8, up('R', 170, 25))),
  "LowerArm.L": rot((0, [0, 0, 0]), (0.4, [-50, 0, 0]), (0.8, [0, 0, 0])),
  "LowerArm.R": rot((0, [0, 0, 0]), (0.4, [-50, 0, 0]), (0.8, [0, 0, 0])),
  "Head": rot((0, [-15, 0, 0])), "Spine": rot((0, [-5, 0, 0]), (0.4, [0, 0, 0]), (0.8, [-5, 0, 0])),
}, loop=True)
clip("win_1", 0.7, {  # jumping with arms up
  "Pelvis": both([(0, [0, 0, 0])], [(0, [0, 0, 0]), (0.1, [0, -0.1, 0]), (0.35, [0, 0.28, 0]), (0.6, [0, -0.05, 0]), (0.7, [0, 0, 0])]),
  "UpperLeg.L": rot((0, [0, 0, 0]), (0.1, [-30, 0, 0]), (0.35, [-5, 0, 0]), (0.6, [-25, 0, 0]), (0.7, [0, 0, 0])),
  "UpperLeg.R": rot((0, [0, 0, 0]), (0.1, [-30, 0, 0]), (0.35, [-5, 0, 0]), (0.6, [-25, 0, 0]), (0.7, [0, 0, 0])),
  "LowerLeg.L": rot((0, [0, 0, 0]), (0.1, [55, 0, 0]), (0.35, [20, 0, 0]), (0.6, [45, 0, 0]), (0.7, [0, 0, 0])),
  "LowerLeg.R": rot((0, [0, 0, 0]), (0.1, [55, 0, 0]), (0.35, [20, 0, 0]), (0.6, [45, 0, 0]), (0.7, [0, 0, 0])),
  "UpperArm.L": rot((0, up('L', 120, 40)), (0.35, up('L', 175, 20)), (0.7, up('L', 120, 40))),
  "UpperArm.R": rot((0, up('R', 120, 40)), (0.35, up('R', 175, 20)), (0.7, up('R', 120, 40))),
}, loop=True)
clip("win_2", 0.5, {  # clapping in front of the face
  "UpperArm.L": rot((0, [-80, 0, zside('L', 25)]), (0.25, [-85, 0, zside('L', -5)]), (0.5, [-80, 0, zside('L', 25)])),
  "UpperArm.R": rot((0, [-80, 0, zside('R', 25)]), (0.25, [-85, 0, zside('R', -5)]), (0.5, [-80, 0, zside('R', 25)])),
  "LowerArm.L": rot((0, [-60, 0, 0]), (0.25, [-45, 0, 0]), (0.5, [-60, 0, 0])),
  "LowerArm.R": rot((0, [-60, 0, 0]), (0.25, [-45, 0, 0]), (0.5, [-60, 0, 0])),
  "Head": rot((0, [-10, 0, 0])),
  "Pelvis": both([(0, [0, 0, 0])], [(0, [0, 0, 0]), (0.25, [0, 0.03, 0]), (0.5, [0, 0, 0])]),
}, loop=True)
clip("win_3", 0.9, {  # right fist pump
  "UpperArm.R": rot((0, up('R', 120, 30)), (0.3, up('R', 175, 10)), (0.9, up('R', 120, 30))),
  "LowerArm.R": rot((0, [-90, 0, 0]), (0.3, [-5, 0, 0]), (0.9, [-90, 0, 0])),
  "UpperArm.L": rot((0, [0, 0, zside('L', 25)])),
  "LowerArm.L": rot((0, [-80, 0, 0])),
  "Spine": rot((0, [0, 0, zside('L', 4)]), (0.3, [-8, 0, zside('L', 8)]), (0.9, [0, 0, zside('L', 4)])),
  "Head": rot((0, [-10, 0, 0]), (0.3, [-20, 0, 0]), (0.9, [-10, 0, 0])),
}, loop=True)
clip("win_4", 1.2, {  # both arms waving side to side overhead
  "UpperArm.L": rot((0, up('L', 160, 45)), (0.6, up('L', 165, -10)), (1.2, up('L', 160, 45))),
  "UpperArm.R": rot((0, up('R', 165, -10)), (0.6, up('R', 160, 45)), (1.2, up('R', 165, -10))),
  "Spine": rot((0, [0, 0, 8]), (0.6, [0, 0, -8]), (1.2, [0, 0, 8])),
  "Head": rot((0, [-10, 0, 6]), (0.6, [-10, 0, -6]), (1.2, [-10, 0, 6])),
}, loop=True)

# ---- losses
clip("lose_0", 1.6, {  # hands on the head
  "UpperArm.L": rot((0, [-20, 0, zside('L', 150)])), "UpperArm.R": rot((0, [-20, 0, zside('R', 150)])),
  "LowerArm.L": rot((0, [0, 0, zside('L', 100)])), "LowerArm.R": rot((0, [0, 0, zside('R', 100)])),
  "Spine": rot((0, [-8, 0, 0]), (0.8, [-12, 0, 0]), (1.6, [-8, 0, 0])),
  "Head": rot((0, [-20, 0, 0]), (0.8, [-25, 10, 0]), (1.6, [-20, 0, 0])),
}, loop=True)
clip("lose_1", 2.0, {  # slumped, arms hanging, head down
  "Spine": rot((0, [25, 0, 0]), (1.0, [28, 0, 0]), (2.0, [25, 0, 0])),
  "Head": rot((0, [35, 0, 0])),
  "UpperArm.L": rot((0, [10, 0, zside('L', 3)])), "UpperArm.R": rot((0, [10, 0, zside('R', 3)])),
  "UpperLeg.L": rot((0, [-10, 0, 0])), "UpperLeg.R": rot((0, [-10, 0, 0])),
  "LowerLeg.L": rot((0, [20, 0, 0])), "LowerLeg.R": rot((0, [20, 0, 0])),
  "Pelvis": both([(0, [0, 0, 0])], [(0, [0, -0.04, 0])]),
}, loop=True)
clip("lose_2", 1.0, {  # arms folded, shaking the head
  "UpperArm.L": rot((0, [-30, 0, zside('L', -5)])), "UpperArm.R": rot((0, [-30, 0, zside('R', -5)])),
  "LowerArm.L": rot((0, [-70, side('L') * 70, 0])), "LowerArm.R": rot((0, [-75, side('R') * 70, 0])),
  "Head": rot((0, [10, -30, 0]), (0.5, [10, 30, 0]), (1.0, [10, -30, 0])),
}, loop=True)
clip("lose_3", 1.4, {  # facepalm with the right hand, the left on the hip
  "UpperArm.R": rot((0, [-70, 0, zside('R', 10)])), "LowerArm.R": rot((0, [-120, 0, zside('R', -20)])),
  "UpperArm.L": rot((0, [10, 0, zside('L', 35)])), "LowerArm.L": rot((0, [-20, 0, zside('L', -80)])),
  "Head": rot((0, [30, 0, 0]), (0.7, [32, 8, 0]), (1.4, [30, 0, 0])),
  "Spine": rot((0, [12, 0, 0])),
}, loop=True)

# ---- audience idles
sit_base = {
  "Pelvis": both([(0, [0, 0, 0])], [(0, [0, -0.44, -0.05])]),
  "UpperLeg.L": rot((0, [-90, 0, 0])), "UpperLeg.R": rot((0, [-90, 0, 0])),
  "LowerLeg.L": rot((0, [90, 0, 0])), "LowerLeg.R": rot((0, [90, 0, 0])),
}
def sit(name, length, tracks):
  t = dict(sit_base); t.update(tracks); clip(name, length, t, loop=True)
sit("sit_idle_0", 3.0, {  # hands on the knees
  "UpperArm.L": rot((0, [-45, 0, zside('L', 5)])), "UpperArm.R": rot((0, [-45, 0, zside('R', 5)])),
  "LowerArm.L": rot((0, [-25, 0, 0])), "LowerArm.R": rot((0, [-25, 0, 0])),
  "Spine": rot((0, [5, 0, 0]), (1.5, [8, 0, 0]), (3.0, [5, 0, 0])),
  "Head": rot((0, [0, 0, 0]), (1.5, [-5, 10, 0]), (3.0, [0, 0, 0])),
})
sit("sit_idle_1", 3.0, {  # leaning back, relaxed
  "Spine": rot((0, [-12, 0, 0]), (1.5, [-14, 5, 0]), (3.0, [-12, 0, 0])),
  "UpperArm.L": rot((0, [-10, 0, zside('L', 15)])), "UpperArm.R": rot((0, [-10, 0, zside('R', 15)])),
  "LowerArm.L": rot((0, [-40, 0, 0])), "LowerArm.R": rot((0, [-40, 0, 0])),
  "Head": rot((0, [-5, -10, 0]), (1.5, [-5, 10, 0]), (3.0, [-5, -10, 0])),
})
sit("sit_idle_2", 1.0, {  # clapping lightly
  "UpperArm.L": rot((0, [-50, 0, zside('L', 20)]), (0.5, [-55, 0, zside('L', -5)]), (1.0, [-50, 0, zside('L', 20)])),
  "UpperArm.R": rot((0, [-50, 0, zside('R', 20)]), (0.5, [-55, 0, zside('R', -5)]), (1.0, [-50, 0, zside('R', 20)])),
  "LowerArm.L": rot((0, [-60, 0, 0])), "LowerArm.R": rot((0, [-60, 0, 0])),
  "Spine": rot((0, [8, 0, 0])),
})
sit("sit_idle_3", 4.0, {  # looking around, chin on the hand
  "UpperArm.R": rot((0, [-60, 0, zside('R', 5)])), "LowerArm.R": rot((0, [-120, 0, 0])),
  "UpperArm.L": rot((0, [-45, 0, zside('L', 5)])), "LowerArm.L": rot((0, [-25, 0, 0])),
  "Spine": rot((0, [15, 0, 0])),
  "Head": rot((0, [0, -30, 0]), (2.0, [0, 30, 0]), (4.0, [0, -30, 0])),
})
clip("stand_idle_0", 2.6, {  # relaxed sway
  "Pelvis": both([(0, [0, 0, 0])], [(0, [0.02, 0, 0]), (1.3, [-0.02, 0, 0]), (2.6, [0.02, 0, 0])]),
  "Spine": rot((0, [0, 0, 2]), (1.3, [0, 0, -2]), (2.6, [0, 0, 2])),
  "UpperArm.L": rot((0, [0, 0, zside('L', 8)])), "UpperArm.R": rot((0, [0, 0, zside('R', 8)])),
  "LowerArm.L": rot((0, [-10, 0, 0])), "LowerArm.R": rot((0, [-10, 0, 0])),
}, loop=True)
clip("stand_idle_1", 3.0, {  # arms folded
  "UpperArm.L": rot((0, [-30, 0, zside('L', -5)])), "UpperArm.R": rot((0, [-30, 0, zside('R', -5)])),
  "LowerArm.L": rot((0, [-70, side('L') * 70, 0])), "LowerArm.R": rot((0, [-75, side('R') * 70, 0])),
  "Head": rot((0, [0, -8, 0]), (1.5, [0, 8, 0]), (3.0, [0, -8, 0])),
}, loop=True)
clip("stand_idle_2", 2.0, {  # hands on the hips
  "UpperArm.L": rot((0, [10, 0, zside('L', 35)])), "UpperArm.R": rot((0, [10, 0, zside('R', 35)])),
  "LowerArm.L": rot((0, [-20, 0, zside('L', -80)])), "LowerArm.R": rot((0, [-20, 0, zside('R', -80)])),
  "Spine": rot((0, [-3, 0, 0]), (1.0, [-5, 0, 0]), (2.0, [-3, 0, 0])),
}, loop=True)
clip("stand_idle_3", 4.0, {  # looking around
  "Head": rot((0, [0, -35, 0]), (1.5, [-5, 35, 0]), (3.0, [0, 0, 0]), (4.0, [0, -35, 0])),
  "Spine": rot((0, [0, -8, 0]), (1.5, [0, 8, 0]), (4.0, [0, -8, 0])),
  "UpperArm.L": rot((0, [0, 0, zside('L', 8)])), "UpperArm.R": rot((0, [0, 0, zside('R', 8)])),
}, loop=True)
clip("stand_idle_4", 0.9, {  # bouncing and clapping
  "Pelvis": both([(0, [0, 0, 0])], [(0, [0, 0, 0]), (0.45, [0, -0.04, 0]), (0.9, [0, 0, 0])]),
  "UpperArm.L": rot((0, [-55, 0, zside('L', 20)]), (0.45, [-60, 0, zside('L', -5)]), (0.9, [-55, 0, zside('L', 20)])),
  "UpperArm.R": rot((0, [-55, 0, zside('R', 20)]), (0.45, [-60, 0, zside('R', -5)]), (0.9, [-55, 0, zside('R', 20)])),
  "LowerArm.L": rot((0, [-55, 0, 0])), "LowerArm.R": rot((0, [-55, 0, 0])),
  "UpperLeg.L": rot((0, [0, 0, 0]), (0.45, [-10, 0, 0]), (0.9, [0, 0, 0])),
  "UpperLeg.R": rot((0, [0, 0, 0]), (0.45, [-10, 0, 0]), (0.9, [0, 0, 0])),
  "LowerLeg.L": rot((0, [0, 0, 0]), (0.45, [20, 0, 0]), (0.9, [0, 0, 0])),
  "LowerLeg.R": rot((0, [0, 0, 0]), (0.45, [20, 0, 0]), (0.9, [0, 0, 0])),
}, loop=True)

# ---- the runner: ready stance, the run (one stride a leg in 0.64 s) and the jump over a hurdle
clip("runner_ready", 2.0, {
  "Pelvis": both([(0, [0, 0, 0])], [(0, [0, -0.04, 0]), (1.0, [0, -0.05, 0]), (2.0, [0, -0.04, 0])]),
  "Spine": rot((0, [12, 0, 0]), (1.0, [14, 0, 0]), (2.0, [12, 0, 0])),
  "Head": rot((0, [-10, 0, 0])),
  "UpperLeg.L": rot((0, [-20, 0, 0])), "UpperLeg.R": rot((0, [10, 0, 0])),
  "LowerLeg.L": rot((0, [25, 0, 0])), "LowerLeg.R": rot((0, [20, 0, 0])),
  "UpperArm.L": rot((0, [20, 0, zside('L', 10)])), "UpperArm.R": rot((0, [-25, 0, zside('R', 10)])),
  "LowerArm.L": rot((0, [-70, 0, 0])), "LowerArm.R": rot((0, [-70, 0, 0])),
}, loop=True)
clip("run", 0.64, {
  "Pelvis": both([(0, [0, 0, 0])], [(0, [0, -0.03, 0]), (0.16, [0, 0.02, 0]), (0.32, [0, -0.03, 0]), (0.48, [0, 0.02, 0]), (0.64, [0, -0.03, 0])]),
  "Spine": rot((0, [14, 6, 0]), (0.32, [14, -6, 0]), (0.64, [14, 6, 0])),
  "Head": rot((0, [-12, -6, 0]), (0.32, [-12, 6, 0]), (0.64, [-12, -6, 0])),
  "UpperLeg.L": rot((0, [-50, 0, 0]), (0.32, [30, 0, 0]), (0.64, [-50, 0, 0])),
  "LowerLeg.L": rot((0, [30, 0, 0]), (0.16, [20, 0, 0]), (0.32, [40, 0, 0]), (0.48, [100, 0, 0]), (0.64, [30, 0, 0])),
  "UpperLeg.R": rot((0, [30, 0, 0]), (0.32, [-50, 0, 0]), (0.64, [30, 0, 0])),
  "LowerLeg.R": rot((0, [40, 0, 0]), (0.16, [100, 0, 0]), (0.32, [30, 0, 0]), (0.48, [20, 0, 0]), (0.64, [40, 0, 0])),
  "UpperArm.L": rot((0, [45, 0, zside('L', 8)]), (0.32, [-50, 0, zside('L', 8)]), (0.64, [45, 0, zside('L', 8)])),
  "UpperArm.R": rot((0, [-50, 0, zside('R', 8)]), (0.32, [45, 0, zside('R', 8)]), (0.64, [-50, 0, zside('R', 8)])),
  "LowerArm.L": rot((0, [-80, 0, 0]), (0.32, [-100, 0, 0]), (0.64, [-80, 0, 0])),
  "LowerArm.R": rot((0, [-100, 0, 0]), (0.32, [-80, 0, 0]), (0.64, [-100, 0, 0])),
}, loop=True)
clip("runner_jump", 1.4, {
  "Pelvis": both([(0, [0, 0, 0])], [(0, [0, -0.12, 0]), (0.12, [0, -0.18, 0]), (0.3, [0, 0, 0]), (1.1, [0, 0, 0]), (1.3, [0, -0.15, 0]), (1.4, [0, -0.05, 0])]),
  "Spine": rot((0, [25, 0, 0]), (0.12, [30, 0, 0]), (0.35, [5, 0, 0]), (0.7, [20, 0, 0]), (1.1, [10, 0, 0]), (1.3, [25, 0, 0]), (1.4, [14, 0, 0])),
  "Head": rot((0, [-15, 0, 0]), (0.7, [-20, 0, 0]), (1.4, [-12, 0, 0])),
  "UpperLeg.L": rot((0, [-30, 0, 0]), (0.12, [-45, 0, 0]), (0.35, [-95, 0, 0]), (0.8, [-95, 0, 0]), (1.1, [-30, 0, 0]), (1.3, [-40, 0, 0]), (1.4, [-20, 0, 0])),
  "LowerLeg.L": rot((0, [60, 0, 0]), (0.12, [80, 0, 0]), (0.35, [120, 0, 0]), (0.8, [120, 0, 0]), (1.1, [20, 0, 0]), (1.3, [60, 0, 0]), (1.4, [30, 0, 0])),
  "UpperLeg.R": rot((0, [-25, 0, 0]), (0.12, [-40, 0, 0]), (0.35, [-90, 0, 0]), (0.8, [-90, 0, 0]), (1.1, [-20, 0, 0]), (1.3, [-35, 0, 0]), (1.4, [10, 0, 0])),
  "LowerLeg.R": rot((0, [55, 0, 0]), (0.12, [75, 0, 0]), (0.35, [125, 0, 0]), (0.8, [125, 0, 0]), (1.1, [15, 0, 0]), (1.3, [55, 0, 0]), (1.4, [40, 0, 0])),
  "UpperArm.L": rot((0, [40, 0, zside('L', 10)]), (0.12, [50, 0, zside('L', 10)]), (0.35, [-150, 0, zside('L', 25)]), (0.8, [-120, 0, zside('L', 35)]), (1.2, [-40, 0, zside('L', 30)]), (1.4, [20, 0, zside('L', 10)])),
  "UpperArm.R": rot((0, [40, 0, zside('R', 10)]), (0.12, [50, 0, zside('R', 10)]), (0.35, [-150, 0, zside('R', 25)]), (0.8, [-120, 0, zside('R', 35)]), (1.2, [-40, 0, zside('R', 30)]), (1.4, [-30, 0, zside('R', 10)])),
  "LowerArm.L": rot((0, [-60, 0, 0]), (0.35, [-20, 0, 0]), (1.4, [-80, 0, 0])),
  "LowerArm.R": rot((0, [-60, 0, 0]), (0.35, [-20, 0, 0]), (1.4, [-90, 0, 0])),
})

# ---- controllers
def P(name, type, default=None):
  p = {"name": name, "type": type}
  if default is not None: p["default"] = default
  return p
def C(p, mode=None, value=None):
  c = {"parameter": p}
  if mode: c["mode"] = mode
  if value is not None: c["value"] = value
  return c
def T(frm, to, conds=(), duration=0.25, exit=None):
  t = {"from": frm, "to": to, "duration": duration}
  if conds: t["conditions"] = list(conds)
  if exit is not None: t["hasExitTime"] = True; t["exitTime"] = exit
  return t
def S(name, clip, **kw):
  s = {"name": name, "clip": clip}; s.update(kw); return s

win_lose_player = [T("any", "Win", [C("isWin")], 0.25),
                   T("any", "Lose", [C("isLose"), C("isWin", "false")], 0.25)]
def shooter(name, idle, shot_state, shot_clip, param, shot_duration=0.12, **shot):
  dump(f"{ROOT}/anim/controllers/{name}.json", {
    "parameters": [P(param, "bool"), P("isWin", "bool"), P("isLose", "bool")],
    "defaultState": "Idle",
    "states": [S("Idle", idle, loop=True), S(shot_state, shot_clip, **shot), S("Win", "win_0"), S("Lose", "lose_0")],
    "transitions": win_lose_player + [T("Idle", shot_state, [C(param)], shot_duration)]})
shooter("Soccer", "idle", "Kick", "soccer_kick", "isKicking")
# The golf swing is played fast: the club meets the ball (clip time 1.0) 0.36 s after the tap.
shooter("Golf", "golf_address", "Swing", "golf_swing", "isGolfShot", speed=2.8)
shooter("Throw", "idle", "Throw", "throw", "isFruitsShoot")
shooter("Pitcher", "idle", "Pitch", "pitch", "isFruitsShoot")

def layered(name, idle, arm_state, arm_clip):
  dump(f"{ROOT}/anim/controllers/{name}.json", {
    "parameters": [P("PingPongShot", "trigger"), P("isEndLayerMask", "trigger"),
                   P("isWin", "bool"), P("isLose", "bool")],
    "layers": [
      {"name": "Base", "defaultState": "Idle",
       "states": [S("Idle", idle, loop=True), S("Win", "win_0"), S("Lose", "lose_0")],
       "transitions": win_lose_player},
      {"name": "Arms", "weight": 1, "defaultState": "Empty",
       "states": [{"name": "Empty"}, S(arm_state, arm_clip)],
       "transitions": [T("Empty", arm_state, [C("PingPongShot")], 0.08),
                       T(arm_state, "Empty", [C("isEndLayerMask")], 0.2),
                       T("any", "Empty", [C("isWin")], 0.2),
                       T("any", "Empty", [C("isLose")], 0.2)] +
                      ([T(arm_state, "Empty", [], 0.2, exit=1)] if arm_state == "Stroke" else [])}]})
dump(f"{ROOT}/anim/controllers/Runner.json", {
  "parameters": [P("isRunning", "bool"), P("Shot", "bool"), P("isWin", "bool")],
  "defaultState": "Ready",
  "states": [S("Ready", "runner_ready", loop=True), S("Run", "run", loop=True),
             # The body keeps to the middle of its lane through the jump.
             S("Jump", "runner_jump", behaviours=[{"type": "Jump", "targetBodyPart": "Root", "start": 0, "end": 0.5,
                                                   "matchTarget": "/Track/Lane", "positionWeight": [0, 0, 1]}]),
             S("Win", "win_1")],
  "transitions": [T("any", "Win", [C("isWin")], 0.2),
                  T("Ready", "Run", [C("isRunning")], 0.15),
                  T("Run", "Jump", [C("Shot")], 0.08),
                  T("Ready", "Jump", [C("Shot")], 0.08),
                  T("Jump", "Run", [C("isRunning"), C("Shot", "false")], 0.15),
                  T("Run", "Ready", [C("isRunning", "false"), C("Shot", "false")], 0.2)]})
layered("PingPong", "ping_pong_ready", "Stroke", "ping_pong_stroke")
layered("Watcher", "idle", "HandUp", "hand_up")

def reactions():
  states = [S(f"Win_{k}", f"win_{k}") for k in range(5)] + [S(f"Lose_{k}", f"lose_{k}") for k in range(4)]
  trans = [T("any", f"Win_{k}", [C("isWinAudience"), C("winAnim", "equals", k)], 0.2) for k in range(5)]
  trans += [T("any", f"Lose_{k}", [C("isLoseAudience"), C("isWinAudience", "false"), C("loseAnim", "equals", k)], 0.2) for k in range(4)]
  return states, trans
# The crowd's idle motions only sway: 20 poses a second look the same from the stands and let the
# renderer keep the crowd in a picture between them (a cheer or a fade is posed every frame).
CROWD_RATE = 20
reaction_params = [P("isWinAudience", "bool"), P("isLoseAudience", "bool"), P("winAnim", "int"), P("loseAnim", "int")]
idle_guard = [C("isWinAudience", "false"), C("isLoseAudience", "false")]

st, tr = reactions()
dump(f"{ROOT}/anim/controllers/AudienceSit.json", {
  "parameters": [P("isSit", "bool"), P("sitAnim", "int")] + reaction_params,
  "defaultState": "Sit_0",
  "states": [S(f"Sit_{k}", f"sit_idle_{k}", sampleRate=CROWD_RATE) for k in range(4)] + st,
  "transitions": tr + [T("any", f"Sit_{k}", [C("isSit"), C("sitAnim", "equals", k)] + idle_guard, 0.4) for k in range(4)]})
st, tr = reactions()
dump(f"{ROOT}/anim/controllers/AudienceStanding.json", {
  "parameters": [P("isStanding", "bool"), P("standingAnim", "int")] + reaction_params,
  "defaultState": "Stand_0",
  "states": [S(f"Stand_{k}", f"stand_idle_{k}", sampleRate=CROWD_RATE) for k in range(5)] + st,
  "transitions": tr + [T("any", f"Stand_{k}", [C("isStanding"), C("standingAnim", "equals", k)] + idle_guard, 0.4) for k in range(5)]})
st, tr = reactions()
dump(f"{ROOT}/anim/controllers/Batter.json", {
  "parameters": [P("isStanding", "bool"), P("Shot", "bool"), P("MovingSpeed", "float", 1)] + reaction_params,
  "defaultState": "Stance",
  "states": [S("Stance", "batter_stance", loop=True), S("Swing", "batter_swing", speedParameter="MovingSpeed")] + st,
  "transitions": tr + [T("Stance", "Swing", [C("Shot")], 0.1)]})
print("ok")
