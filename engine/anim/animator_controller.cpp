/*
 * Turns a controller's JSON description into an AnimatorController, and registers that work as the
 * loader for the type. Reading runs from the clip folder and parameters to each layer's states and
 * then its transitions, because later parts turn names into indices of what was read before. The
 * first fault ends the reading and becomes the load's error, with its place in the document and
 * the file. The lookups at the end are linear searches that serve both the reading and the running
 * animators.
 */
#include "engine/anim/animator_controller.h"

#include "engine/anim/parameter_hash.h"
#include "engine/core/json.h"
#include "engine/core/json_reader.h"
#include "engine/core/resources.h"

namespace engine {

namespace {

// Fills the controller in place. Each reading method returns false once a fault is recorded and
// its callers pass that straight up, so a controller may be left half filled; the loader discards
// it then.
struct Reader {
  Resources& resources;
  AnimatorController& controller;
  std::string clipFolder = "anim/clips";
  Status error;  // the first fault met

  bool Fail(const std::string& where, const std::string& what) {
    // A Status tests true while it holds no error, so a later fault cannot replace the first.
    // Returning false lets a caller record the fault and leave in one statement.
    if (error)
      error = Error{.place = where, .what = what};
    return false;
  }

  // Goes by hash, the same identifier the animator looks parameters up with.
  int FindParameterByName(const std::string& name) const {
    return controller.FindParameter(NameHash(name));
  }

  // Parameters are appended in document order, and that position is the index which states,
  // conditions and the animator's values all use.
  bool ReadParameters(const Json& v) {
    if (!v.is_array())
      return Fail("parameters", "expected an array");
    for (size_t i = 0; i < v.size(); ++i) {
      const Json& p = v[i];
      const std::string where = "parameters[" + std::to_string(i) + "]";
      if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("type"))
        return Fail(where, "expected {\"name\", \"type\"}");
      AnimatorParameterDef def;
      def.name = p["name"].get<std::string>();
      def.id = NameHash(def.name);
      const Json& type = p["type"];
      if (type == "bool")
        def.type = ParameterType::Bool;
      else if (type == "int")
        def.type = ParameterType::Int;
      else if (type == "float")
        def.type = ParameterType::Float;
      else if (type == "trigger")
        def.type = ParameterType::Trigger;
      else
        return Fail(where + ".type", "expected bool, int, float or trigger");
      // Compares hashes, not spellings, so two different names that share a hash are refused as
      // well. Each identifier therefore leads to one parameter.
      if (controller.FindParameter(def.id) >= 0)
        return Fail(where, def.name + " is named twice");
      // Every type is stored as a float: true becomes 1, an integer 3 becomes 3.0. A float
      // parameter accepts a whole number, but an integer one refuses 2.5.
      if (p.contains("default")) {
        const Json& d = p["default"];
        if (def.type == ParameterType::Float && d.is_number())
          def.defaultValue = d.get<float>();
        else if (def.type == ParameterType::Int && d.is_number_integer())
          def.defaultValue = static_cast<float>(d.get<int>());
        else if ((def.type == ParameterType::Bool || def.type == ParameterType::Trigger) &&
                 d.is_boolean())
          def.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
        else
          return Fail(where + ".default",
                      std::string("expected a value of type ") + ParameterTypeName(def.type));
      }
      controller.parameters.push_back(def);
    }
    return true;
  }

  // Walks the keys that are present instead of asking for the known ones, so a misspelt key is
  // reported rather than ignored.
  bool ReadState(const Json& s, const std::string& where, AnimatorStateDef& state) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
      return Fail(where, "expected a state with a name");
    state.name = s["name"].get<std::string>();
    state.id = NameHash(state.name);
    for (auto it = s.begin(); it != s.end(); ++it) {
      const std::string& key = it.key();
      const Json& value = *it;
      if (key == "name" || key == "comment") {
        continue;
      } else if (key == "clip") {
        if (!value.is_string())
          return Fail(where + ".clip", "expected a clip name");
        std::string path = value.get<std::string>();
        // With the default folder, "idle" becomes "anim/clips/idle", while a name that contains a
        // slash is taken as a full resource path.
        if (path.find('/') == std::string::npos)
          path = clipFolder + "/" + path;
        Result<AnimationClip*> clip = resources.Load<AnimationClip>(path);
        if (!clip)
          return Fail(where + ".clip", clip.GetError().Text());
        state.clip = *clip;
        // Only the starting value; a "loop" key of the state is applied after the walk.
        state.loop = state.clip->loop;
      } else if (key == "speed") {
        if (!value.is_number())
          return Fail(where + ".speed", "expected a number");
        state.speed = value.get<float>();
      } else if (key == "sampleRate") {
        if (!value.is_number() || value.get<float>() < 0)
          return Fail(where + ".sampleRate", "expected a number of poses a second, 0 or more");
        state.sampleRate = value.get<float>();
      } else if (key == "speedParameter") {
        // A value that is not a string also ends as -1, so it shares the fault below. That test
        // must check for -1 before it indexes the parameters.
        const int p = value.is_string() ? FindParameterByName(value.get<std::string>()) : -1;
        if (p < 0 || controller.parameters[p].type != ParameterType::Float)
          return Fail(where + ".speedParameter", "expected the name of a float parameter");
        state.speedParameter = p;
      } else if (key == "behaviours") {
        if (!value.is_array())
          return Fail(where + ".behaviours", "expected an array");
        for (size_t i = 0; i < value.size(); ++i) {
          const Json& b = value[i];
          if (!b.is_object() || !b.contains("type") || !b["type"].is_string())
            return Fail(where + ".behaviours[" + std::to_string(i) + "]",
                        "expected {\"type\": name, fields...}");
          // Everything but the type is kept as the behaviour's fields, in a copy that copies of
          // the state definition share. The type name is not checked here: an unknown one is
          // logged when an animator makes its behaviours, and the controller still loads.
          Json fields = b;
          fields.erase("type");
          state.behaviours.push_back(
              {b["type"].get<std::string>(), std::make_shared<const Json>(std::move(fields))});
        }
      } else if (key != "loop") {
        // "loop" is let through and read after the walk. Handled here, it could be overwritten by
        // a "clip" key that comes later.
        return Fail(where + "." + key,
                    "not a key of a state (expected name, clip, speed, speedParameter, loop, "
                    "sampleRate, behaviours)");
      }
    }
    // The state's own loop flag wins over its clip's.
    if (s.contains("loop")) {
      if (!s["loop"].is_boolean())
        return Fail(where + ".loop", "expected true or false");
      state.loop = s["loop"].get<bool>();
    }
    return true;
  }

  // The parameter is settled first because its type decides the default mode, the modes allowed
  // and whether a value is needed.
  bool ReadCondition(const Json& c, const std::string& where, TransitionCondition& out) {
    if (!c.is_object() || !c.contains("parameter") || !c["parameter"].is_string())
      return Fail(where, "expected {\"parameter\", \"mode\", \"value\"}");
    const std::string name = c["parameter"].get<std::string>();
    out.parameter = FindParameterByName(name);
    if (out.parameter < 0)
      return Fail(where + ".parameter", "no parameter named " + name);
    const ParameterType type = controller.parameters[out.parameter].type;
    std::string mode;
    if (c.contains("mode")) {
      if (!c["mode"].is_string())
        return Fail(where + ".mode", "expected a string");
      mode = c["mode"].get<std::string>();
    } else {
      // Numeric parameters have no default mode. The empty string fits none of theirs, so leaving
      // the mode out is reported below.
      mode = type == ParameterType::Trigger ? "trigger" : type == ParameterType::Bool ? "true" : "";
    }
    bool fits = false;
    switch (type) {
      case ParameterType::Bool:
        fits = mode == "true" || mode == "false";
        break;
      case ParameterType::Trigger:
        fits = mode == "trigger";
        break;
      case ParameterType::Int:
        fits = mode == "equals" || mode == "notEqual" || mode == "greater" || mode == "less";
        break;
      case ParameterType::Float:
        fits = mode == "greater" || mode == "less";
        break;
    }
    if (!fits)
      return Fail(where + ".mode", "\"" + mode + "\" does not fit the " + ParameterTypeName(type) +
                                       " parameter " + name);
    // The mode has already been matched to the type, so only "trigger" can reach the last
    // alternative.
    out.mode = mode == "true"       ? ConditionMode::True
               : mode == "false"    ? ConditionMode::False
               : mode == "equals"   ? ConditionMode::Equals
               : mode == "notEqual" ? ConditionMode::NotEqual
               : mode == "greater"  ? ConditionMode::Greater
               : mode == "less"     ? ConditionMode::Less
                                    : ConditionMode::Trigger;
    // Numeric conditions must give a value, and for an integer parameter a whole one. It is kept
    // as a float, like the parameter it is compared with.
    if (type == ParameterType::Int || type == ParameterType::Float) {
      if (!c.contains("value") || !c["value"].is_number() ||
          (type == ParameterType::Int && !c["value"].is_number_integer()))
        return Fail(where + ".value",
                    std::string("expected a value of type ") + ParameterTypeName(type));
      out.value = c["value"].get<float>();
    }
    return true;
  }

  // The layer must already hold all its states, since both ends are stored as indices into them.
  bool ReadTransition(const Json& t, const std::string& where, AnimatorLayerDef& layer,
                      AnimatorTransitionDef& out) {
    if (!t.is_object() || !t.contains("from") || !t.contains("to") || !t["from"].is_string() ||
        !t["to"].is_string())
      return Fail(where, "expected a transition with from and to");
    const std::string from = t["from"].get<std::string>();
    // "any" is tested before the state names, so as a source it always means every state, even if
    // the layer has a state called that.
    if (from == "any") {
      out.from = -1;
    } else if ((out.from = layer.FindState(from)) < 0) {
      return Fail(where + ".from", "no state named " + from);
    }
    if ((out.to = layer.FindState(t["to"].get<std::string>())) < 0)
      return Fail(where + ".to", "no state named " + t["to"].get<std::string>());
    for (auto it = t.begin(); it != t.end(); ++it) {
      const std::string& key = it.key();
      const Json& value = *it;
      if (key == "from" || key == "to" || key == "comment") {
        continue;
      } else if (key == "conditions") {
        if (!value.is_array())
          return Fail(where + ".conditions", "expected an array");
        for (size_t i = 0; i < value.size(); ++i) {
          TransitionCondition c;
          if (!ReadCondition(value[i], where + ".conditions[" + std::to_string(i) + "]", c))
            return false;
          out.conditions.push_back(c);
        }
      } else if (key == "hasExitTime") {
        if (!value.is_boolean())
          return Fail(where + ".hasExitTime", "expected true or false");
        out.hasExitTime = value.get<bool>();
      } else if (key == "exitTime" || key == "duration") {
        if (!value.is_number() || value.get<float>() < 0)
          return Fail(where + "." + key, "expected a number not below 0");
        (key == "exitTime" ? out.exitTime : out.duration) = value.get<float>();
      } else {
        return Fail(where + "." + key,
                    "not a key of a transition (expected from, to, conditions, hasExitTime, "
                    "exitTime, duration)");
      }
    }
    // Pick treats an empty condition list as holding, so without this check such a transition
    // would be taken as soon as its source state played.
    if (!out.hasExitTime && out.conditions.empty())
      return Fail(where, "a transition needs conditions or an exit time");
    return true;
  }

  // `where` is a prefix that is either empty or ends in a dot, so key names are appended to it
  // directly. States are all read before the default state and the transitions that name them.
  // Transitions keep their document order, which is their priority.
  bool ReadLayer(const Json& v, const std::string& where, AnimatorLayerDef& layer) {
    // At least one state is required because a layer starts in its default state, index 0 unless
    // another is named.
    if (!v.contains("states") || !v["states"].is_array() || v["states"].empty())
      return Fail(where + "states", "expected an array of at least one state");
    const Json& states = v["states"];
    for (size_t i = 0; i < states.size(); ++i) {
      AnimatorStateDef state;
      if (!ReadState(states[i], where + "states[" + std::to_string(i) + "]", state))
        return false;
      // Checked before the state is appended, so it cannot match itself. Names must be unique for
      // the default state and transitions to mean one state.
      if (layer.FindState(state.name) >= 0)
        return Fail(where + "states[" + std::to_string(i) + "]", state.name + " is named twice");
      layer.states.push_back(std::move(state));
    }
    if (v.contains("defaultState")) {
      const Json& d = v["defaultState"];
      layer.defaultState = d.is_string() ? layer.FindState(d.get<std::string>()) : -1;
      if (layer.defaultState < 0)
        return Fail(where + "defaultState", "expected the name of a state");
    }
    if (v.contains("transitions")) {
      const Json& transitions = v["transitions"];
      if (!transitions.is_array())
        return Fail(where + "transitions", "expected an array");
      for (size_t i = 0; i < transitions.size(); ++i) {
        AnimatorTransitionDef t;
        if (!ReadTransition(transitions[i], where + "transitions[" + std::to_string(i) + "]", layer,
                            t))
          return false;
        layer.transitions.push_back(std::move(t));
      }
    }
    return true;
  }

  // Accepts two shapes: a list of layers, or one layer's keys at the top level. The clip folder
  // must be read before any state, because ReadState puts it in front of short clip names.
  bool Read(const Json& v) {
    if (!v.is_object())
      return Fail("", "expected an object");
    if (v.contains("clipFolder")) {
      if (!v["clipFolder"].is_string())
        return Fail("clipFolder", "expected a resource folder");
      clipFolder = v["clipFolder"].get<std::string>();
    }
    if (v.contains("parameters") && !ReadParameters(v["parameters"]))
      return false;
    if (v.contains("layers")) {
      if (v.contains("states"))
        return Fail("states", "give states inside layers or at the top, not both");
      const Json& layers = v["layers"];
      if (!layers.is_array() || layers.empty())
        return Fail("layers", "expected an array of at least one layer");
      for (size_t i = 0; i < layers.size(); ++i) {
        // The trailing dot lets deeper places join on, as in "layers[1].states[0].clip".
        const std::string where = "layers[" + std::to_string(i) + "].";
        AnimatorLayerDef layer;
        const Json& l = layers[i];
        if (!l.is_object())
          return Fail(where, "expected an object");
        // An unnamed layer is called after its index, so the second one becomes "Layer 1".
        layer.name = l.value("name", "Layer " + std::to_string(i));
        if (l.contains("weight")) {
          if (!l["weight"].is_number())
            return Fail(where + "weight", "expected a number from 0 to 1");
          layer.weight = l["weight"].get<float>();
        }
        if (!ReadLayer(l, where, layer))
          return false;
        controller.layers.push_back(std::move(layer));
      }
      return true;
    }
    // The top-level shape becomes a single layer with the default weight of 1, so an animator sees
    // no difference between the two shapes.
    AnimatorLayerDef layer;
    layer.name = "Base Layer";
    if (!ReadLayer(v, "", layer))
      return false;
    controller.layers.push_back(std::move(layer));
    return true;
  }
};

// Exists for its initialiser, which adds the loader during static initialisation; nothing here
// reads the value.
const bool controllerLoader = [] {
  AssetLoaders::Instance().Add(
      typeid(AnimatorController),
      [](Resources& resources, const std::string& path) -> Result<std::unique_ptr<Asset>> {
        Json description;
        Result<std::string> file = resources.ReadJson(path, description);
        if (!file)
          return file.GetError();
        auto controller = std::make_unique<AnimatorController>();
        Reader reader{resources, *controller, "anim/clips", {}};
        // The result can be ignored because each false comes with a recorded fault, which is
        // tested below.
        reader.Read(description);
        // The controller keeps nothing that points into the document, as behaviour fields were
        // copied, so it can go before the controller is handed on.
        FreeDocument(description);
        if (!reader.error)
          return Error(reader.error.GetError()).InFile(std::move(*file));
        return std::unique_ptr<Asset>(std::move(controller));
      });
  return true;
}();

}  // namespace

// Gives the same words the description uses for its types, for use in messages. "?" is left for a
// value outside the enumeration.
const char* ParameterTypeName(ParameterType type) {
  switch (type) {
    case ParameterType::Bool:
      return "bool";
    case ParameterType::Int:
      return "int";
    case ParameterType::Float:
      return "float";
    case ParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// Matches the exact name, not the hash, and returns -1 when no state has it.
int AnimatorLayerDef::FindState(const std::string& stateName) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName)
      return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(int id) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].id == id)
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine
