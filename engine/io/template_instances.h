#pragma once
// Instances of object templates in scene and template files. An instance is an object description
// with a "template" key instead of its own body:
//
//   {"name": "Fan0", "template": "figures/SeatedSpectator",
//    "position": [0, 0, 3], "rotation": [0, 180, 0], "scale": [1, 1, 1],
//    "active": true, "tag": "...", "layer": "...",
//    "components": [ ... ], "children": [ ... ],
//    "overrides": {"Pelvis/Spine/Mesh": {"MeshRenderer": {"color": "#2f9fd8"}},
//                  ".": {"Animator": {"controller": "anim/controllers/Golf"}},
//                  "Pelvis/Spine": {"active": false, "children": [ ... ]}}}
//
// It stands for the template's description with the instance's name, pose and object keys on the
// template's root, its components and children added after the template's own, and each override
// applied to the object at its path below the root ("." or "" for the root). An override entry
// holds object keys (active, tag, layer, position, rotation, scale replace; components and
// children are added) and component types, each with fields that replace those of the one
// component of that type on the object. Templates may hold instances of other templates, but never
// of themselves, directly or through others. Nothing of a template is copied for an instance: the
// builder reads it through an overlay (object_view.h).
#include <string>
#include <vector>

#include "engine/core/json_fwd.h"
#include "engine/io/object_view.h"

namespace engine {

class Resources;

// True when `description` is an instance (has a "template" key).
bool IsInstance(const Json& description);

// Expands `instance` (its description's overlay: Mirror, or an object of an overlay already made)
// and every instance inside the templates it uses into the overlay `out`, which points into the
// templates' descriptions (kept by the resources) and the instance's own; its components and
// children are moved there. Children and components that the instance itself adds are taken as
// written: instances among them are the caller's to expand (they belong to the instance's file,
// not to the template). `chain` holds the templates being expanded around this one. On a fault
// returns false with `error` saying what, relative to the instance's object (for example
// "overrides: Pelvis/Hip: no object at that path in figures/Figure").
bool ExpandInstance(ExpandedObject& instance, Resources& resources, std::vector<std::string>& chain,
                    ExpandedObject& out, std::string& error);

}  // namespace engine
