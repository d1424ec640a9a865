// The 3D part of a frame: every camera by ascending depth, each drawing the layers of its culling
// mask: opaque meshes, then see-through meshes from far to near, then lines, trails and particles.
#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/camera.h"
#include "engine/render/gl/render_context.h"
#include "engine/render/gl/still_layer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_detail.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"

namespace engine {

namespace {

// The one directional light of a frame, worked out once and shared by the cameras' passes.
struct LightSetup {
  Vector3 direction;  // the way the light travels, world space
  Vector3 color;
  Vector3 ambient;
};

// The first enabled light found wins and the others are ignored. Its intensity scales the colour
// but not the ambient part.
LightSetup FindLight(Engine& engine) {
  for (Light* light : engine.FindComponents<Light>()) {
    if (!light->Enabled())
      continue;
    return {glm::normalize(light->GetTransform().Forward()),
            Vector3(light->color.r, light->color.g, light->color.b) * light->intensity,
            Vector3(light->ambientColor.r, light->ambientColor.g, light->ambientColor.b)};
  }
  // With no enabled light the scene still gets a fixed one, slanting downwards.
  return {glm::normalize(Vector3(-0.35f, -0.85f, 0.4f)), Vector3(1.0f, 0.97f, 0.92f),
          Vector3(0.42f, 0.45f, 0.52f)};
}

struct Drawables {
  std::vector<MeshRenderer*> meshes;
  std::vector<LineRenderer*> lines;
  std::vector<TrailRenderer*> trails;
  std::vector<ParticleSystem*> particles;
  std::vector<SpriteRenderer*> sprites;
};

// Appends in the order the engine gives, which the stable sorts later rely on to settle ties.
template <class T>
void Collect(Engine& engine, std::vector<T*>& out) {
  for (T* c : engine.FindComponents<T>()) {
    if (c->Enabled())
      out.push_back(c);
  }
}

// Does not clamp t; the callers keep it within 0 to 1.
Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// A flat ribbon through points that turns to face the camera, `width(i)` wide at point i.
template <class WidthAt, class ColorAt>
void AddRibbon(std::vector<SceneVertex>& out, const std::vector<Vector3>& points, bool loop,
               const Vector3& cameraPosition, WidthAt widthAt, ColorAt colorAt) {
  const int n = static_cast<int>(points.size());
  if (n < 2)
    return;
  std::vector<Vector3> left(n), right(n);
  for (int i = 0; i < n; ++i) {
    // The direction at a point runs from its neighbour before to its neighbour after. The ends of
    // an open ribbon use themselves in place of the missing neighbour, while a loop wraps round.
    const Vector3 prev = i > 0 ? points[i - 1] : (loop ? points[n - 1] : points[i]);
    const Vector3 next = i + 1 < n ? points[i + 1] : (loop ? points[0] : points[i]);
    Vector3 tangent = next - prev;
    // Neighbours in the same place give no direction, so any fixed one is taken to avoid
    // normalising a zero vector below.
    if (glm::length(tangent) < 1e-6f)
      tangent = Vector3(1, 0, 0);
    const Vector3 toCamera = cameraPosition - points[i];
    Vector3 side = glm::cross(tangent, toCamera);
    // A ribbon pointing straight at the camera has no side facing it, so the world's up is tried,
    // and then a fixed axis if the ribbon is vertical too.
    if (glm::length(side) < 1e-6f)
      side = glm::cross(tangent, Vector3(0, 1, 0));
    if (glm::length(side) < 1e-6f)
      side = Vector3(0, 0, 1);
    // Half the width goes to each side, so the edges lie the full width apart.
    side = glm::normalize(side) * (widthAt(i) * 0.5f);
    left[i] = points[i] - side;
    right[i] = points[i] + side;
  }
  auto vertex = [&](const Vector3& p, int i) {
    const Color c = colorAt(i);
    out.push_back({p.x, p.y, p.z, 0, 1, 0, c.r, c.g, c.b, c.a});
  };
  // Four points make three segments, or four in a loop, where the last joins point 3 back to point
  // 0.
  const int segments = loop ? n : n - 1;
  for (int s = 0; s < segments; ++s) {
    const int a = s, b = (s + 1) % n;
    // Two triangles a segment. Neighbouring segments use the same edge points, so the ribbon has
    // no gaps at its bends.
    vertex(left[a], a);
    vertex(left[b], b);
    vertex(right[b], b);
    vertex(right[b], b);
    vertex(right[a], a);
    vertex(left[a], a);
  }
}

// Confetti is a little paper oblong, shaded as it turns; it fades over the last quarter of its
// life.
void AddPaper(std::vector<SceneVertex>& out, const Particle& p) {
  const Quaternion rotation = QuaternionFromEuler(p.rotation);
  const Vector3 u = rotation * Vector3(p.size * 0.5f, 0, 0);
  const Vector3 v = rotation * Vector3(0, p.size * 0.3f, 0);
  const Vector3 n = rotation * Vector3(0, 0, 1);
  const float life = p.lifetime > 0 ? p.age / p.lifetime : 1;
  const float alpha = p.color.a * std::clamp((1 - life) / 0.25f, 0.0f, 1.0f);
  const Vector3 corners[4] = {p.position - u - v, p.position - u + v, p.position + u + v,
                              p.position + u - v};
  for (int index : {0, 1, 2, 2, 3, 0}) {
    const Vector3& c = corners[index];
    out.push_back({c.x, c.y, c.z, n.x, n.y, n.z, p.color.r, p.color.g, p.color.b, alpha});
  }
}

// A spark is a flat diamond facing the viewer, drawn out along its flight (longer the faster it
// goes) with its point ahead, shrinking to nothing over its life.
void AddSpark(std::vector<SceneVertex>& out, const Particle& p, const Vector3& cameraPosition) {
  const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1;
  const float size = p.size * (1 - life * life);
  if (size <= 0)
    return;
  const Vector3 toCamera = cameraPosition - p.position;
  const float speed = glm::length(p.velocity);
  Vector3 along = speed > 1e-4f ? p.velocity / speed : Vector3(0, 1, 0);
  Vector3 side = glm::cross(along, toCamera);
  if (glm::length(side) < 1e-6f)
    side = glm::cross(Vector3(0, 0, 1), toCamera);
  if (glm::length(side) < 1e-6f)
    return;
  side = glm::normalize(side) * (size * 0.35f);
  const float length = size * (1 + speed * 0.06f);
  const Vector3 head = p.position + along * (length * 0.35f);
  const Vector3 tail = p.position - along * (length * 0.65f);
  const Vector3 corners[4] = {tail, p.position - side, head, p.position + side};
  for (int index : {0, 1, 2, 2, 3, 0}) {
    const Vector3& c = corners[index];
    out.push_back({c.x, c.y, c.z, 0, 1, 0, p.color.r, p.color.g, p.color.b, p.color.a});
  }
}

// Paper goes with the shaded pieces, sparks with the flat ribbons: one draw each for all.
void AddParticles(std::vector<SceneVertex>& shaded, std::vector<SceneVertex>& flat,
                  const ParticleSystem& system, const Vector3& cameraPosition) {
  const bool spark = system.look == ParticleSystem::Look::Spark;
  for (const Particle& p : system.Particles()) {
    if (spark)
      AddSpark(flat, p, cameraPosition);
    else
      AddPaper(shaded, p);
  }
}

class CameraPass {
 public:
  CameraPass(RenderContext& context, const Camera& camera, const LightSetup& light)
      : context(context), gl(context.gl), camera(camera), light(light) {
    view = camera.ViewMatrix();
    projection = camera.ProjectionMatrix();
    viewProjection = projection * view;
    cameraPosition = camera.GetTransform().Position();
  }

  // The meshes, lines, trails and particles this camera draws. `still` is given to the first
  // camera: its frame starts from the picture of what stands still when it can.
  void Draw(const Drawables& d, StillLayer* still) {
    Gather(d.meshes);
    bool fromPicture = false;
    if (still) {
      StillLayer::Plan plan = still->Sort(ViewOfPass(), opaque);
      if (plan.use)
        fromPicture = StartFromPicture(*still, plan);
      if (fromPicture) {
        for (size_t i = 0; i < opaque.size(); ++i) {
          if (plan.place[i] != StillLayer::kInFrame)
            opaque[i].mesh = nullptr;
        }
      } else if (camera.clearFlags != Camera::ClearFlags::SolidColor) {
        // The first camera draws over black, as the frame starts.
        gl.ClearColor(0, 0, 0, 1);
        gl.DepthMask(GL_TRUE);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      }
    }
    if (!fromPicture)
      Clear();
    DrawMeshes();
    DrawStreams(d);
  }

 private:
  void Clear() {
    switch (camera.clearFlags) {
      case Camera::ClearFlags::SolidColor: {
        const Color& c = camera.backgroundColor;
        gl.ClearColor(c.r, c.g, c.b, 1);
        // glClear leaves the depth buffer alone while depth writes are off, so they are turned on
        // first.
        gl.DepthMask(GL_TRUE);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      }
      // Keeps the picture of the cameras before and draws over it, whatever their depth was.
      case Camera::ClearFlags::Depth:
        gl.DepthMask(GL_TRUE);
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        break;
      // Keeps the depth as well, so earlier cameras' objects can still hide this one's.
      case Camera::ClearFlags::Nothing:
        break;
    }
  }

  // Sorts the camera's meshes into the opaque and the see-through ones, each as it is drawn.
  void Gather(const std::vector<MeshRenderer*>& renderers) {
    for (MeshRenderer* r : renderers) {
      if (!camera.DrawsLayer(r->Object().layer))
        continue;
      const Matrix4 model = r->GetTransform().LocalToWorld();
      std::shared_ptr<const Mesh> mesh = MeshAtShownDetail(r->GetMesh(), model, view, projection,
                                                           static_cast<float>(context.height));
      if (!mesh)
        continue;
      const Color color = r->DrawnColor();
      const MeshInstance instance = InstanceOf(model, color, r->DrawnMaterial());
      // A mirroring scale turns the winding round.
      const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
      const float distance = glm::length(Vector3(model[3]) - cameraPosition);
      if (color.a < 0.999f) {
        seeThrough.push_back({std::move(mesh), mirrored, distance, instance});
      } else {
        // Opaque ones go by their farthest reach: the ground and the stands, large and behind
        // everything, come after what stands on them and is left unshaded under it.
        const float reach = distance + ReachOf(*mesh, model);
        opaque.push_back({r, std::move(mesh), mirrored, reach, instance});
      }
    }
  }

  // Everything the picture of this camera's still meshes depends on besides the meshes.
  StillView ViewOfPass() const {
    StillView v;
    std::copy_n(glm::value_ptr(viewProjection), 16, v.viewProjection);
    std::copy_n(glm::value_ptr(cameraPosition), 3, v.cameraPosition);
    std::copy_n(glm::value_ptr(light.direction), 3, v.light);
    std::copy_n(glm::value_ptr(light.color), 3, v.light + 3);
    std::copy_n(glm::value_ptr(light.ambient), 3, v.light + 6);
    if (camera.clearFlags == Camera::ClearFlags::SolidColor) {
      const Color& c = camera.backgroundColor;
      v.clear[0] = c.r;
      v.clear[1] = c.g;
      v.clear[2] = c.b;
      v.clear[3] = 1;
    }
    v.clearFlags = static_cast<std::int32_t>(camera.clearFlags);
    v.width = context.width;
    v.height = context.height;
    return v;
  }

  // The frame's picture starts as the still layer's: its pictures drawn again first if the plan
  // says so, then one copied in. False when it could not be, and the frame is drawn the whole way.
  bool StartFromPicture(StillLayer& still, const StillLayer::Plan& plan) {
    if (plan.redraw && !Redraw(still, plan, StillLayer::kInStill))
      return false;
    if (plan.slowRedraw && !Redraw(still, plan, StillLayer::kInSlow))
      return false;
    gl.DepthMask(GL_TRUE);
    return still.CopyTo(context.x, context.y, plan.slow);
  }

  // Draws the picture of `place` again from its draws: the still one from the camera's clear,
  // the slow one over a copy of the still one.
  bool Redraw(StillLayer& still, const StillLayer::Plan& plan, StillLayer::Place place) {
    const bool slow = place == StillLayer::kInSlow;
    if (!Use(context.mesh, meshProgram) ||
        !(slow ? still.BeginSlowRedraw() : still.BeginRedraw(context.width, context.height))) {
      context.UsePicture();
      return false;
    }
    if (!slow) {
      gl.ClearColor(0, 0, 0, 1);
      gl.DepthMask(GL_TRUE);
      gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      Clear();
    }
    MeshBatches& batches = context.batches;
    for (size_t i = 0; i < opaque.size(); ++i) {
      if (plan.place[i] == place)
        batches.Add(opaque[i].mesh, opaque[i].mirrored, opaque[i].reach, opaque[i].instance);
    }
    // Drawn upside down: the copy turns it the right way up again (see StillLayer::CopyTo).
    Matrix4 overturn(1);
    overturn[1][1] = -1;
    const Matrix4 overturned = overturn * viewProjection;
    gl.UniformMatrix4fv(meshProgram->Uniform("uViewProjection"), 1, GL_FALSE,
                        glm::value_ptr(overturned));
    SetOpaqueState();
    batches.Draw(context.meshes, true, true);
    gl.UniformMatrix4fv(meshProgram->Uniform("uViewProjection"), 1, GL_FALSE,
                        glm::value_ptr(viewProjection));
    gl.Enable(GL_BLEND);
    still.EndRedraw();
    context.UsePicture();
    return true;
  }

  void SetOpaqueState() {
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthMask(GL_TRUE);
    gl.Enable(GL_CULL_FACE);
    gl.Disable(GL_BLEND);
  }

  // Opaque meshes first, without blending (they cover what they hide), each mesh in one call;
  // then see-through ones from far to near, blended, leaving the depth as it was.
  void DrawMeshes() {
    MeshBatches& batches = context.batches;
    for (OpaqueDraw& d : opaque) {
      if (d.mesh)
        batches.Add(std::move(d.mesh), d.mirrored, d.reach, d.instance);
    }
    if ((batches.Empty() && seeThrough.empty()) || !Use(context.mesh, meshProgram)) {
      batches.Clear();
      return;
    }
    SetOpaqueState();
    batches.Draw(context.meshes, true);
    gl.Enable(GL_BLEND);
    std::stable_sort(
        seeThrough.begin(), seeThrough.end(),
        [](const SeeThrough& a, const SeeThrough& b) { return a.distance > b.distance; });
    for (SeeThrough& item : seeThrough)
      batches.Add(std::move(item.mesh), item.mirrored, item.distance, item.instance);
    gl.DepthMask(GL_FALSE);
    batches.Draw(context.meshes, false);
    gl.DepthMask(GL_TRUE);
  }

  void DrawStreams(const Drawables& d) {
    std::vector<SceneVertex> flat, shaded;
    for (LineRenderer* line : d.lines) {
      if (!camera.DrawsLayer(line->Object().layer))
        continue;
      std::vector<Vector3> points = line->positions;
      if (!line->useWorldSpace) {
        const Matrix4 m = line->GetTransform().LocalToWorld();
        for (Vector3& p : points)
          p = Vector3(m * Vector4(p, 1));
      }
      const float last = std::max(1.0f, static_cast<float>(points.size()) - 1);
      AddRibbon(
          flat, points, line->loop, cameraPosition,
          [&](int i) {
            return line->startWidth + (line->endWidth - line->startWidth) * (i / last);
          },
          [&, tint = line->MaterialColor()](int i) {
            const Color c = Lerp(line->startColor, line->endColor, i / last);
            return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
          });
    }
    for (TrailRenderer* trail : d.trails) {
      if (!camera.DrawsLayer(trail->Object().layer) || trail->time <= 0)
        continue;
      std::vector<Vector3> points;
      std::vector<float> ages;
      for (const auto& p : trail->Points()) {
        points.push_back(p.position);
        ages.push_back(p.age);
      }
      if (trail->emitting) {
        points.push_back(trail->GetTransform().Position());
        ages.push_back(0);
      }
      AddRibbon(
          flat, points, false, cameraPosition,
          [&](int i) {
            const float t = std::clamp(ages[i] / trail->time, 0.0f, 1.0f);
            return trail->startWidth + (trail->endWidth - trail->startWidth) * t;
          },
          [&](int i) {
            const float age = std::clamp(ages[i] / trail->time, 0.0f, 1.0f);
            const std::vector<Color>& g = trail->colorGradient;
            if (g.empty()) {
              Color c = trail->color;
              c.a *= 1 - age;
              return c;
            }
            const float at = age * static_cast<float>(g.size() - 1);
            const size_t k = std::min(static_cast<size_t>(at), g.size() - 1);
            return Lerp(g[k], g[std::min(k + 1, g.size() - 1)], at - static_cast<float>(k));
          });
    }
    for (ParticleSystem* system : d.particles) {
      if (!camera.DrawsLayer(system->Object().layer))
        continue;
      AddParticles(shaded, flat, *system, cameraPosition);
    }
    if (flat.empty() && shaded.empty())
      return;
    ShaderProgram* program = Use(context.stream, streamProgram);
    if (!program)
      return;
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    gl.Uniform1i(program->Uniform("uPaper"), 0);
    context.sceneStream.Draw(gl, flat.data(), flat.size() * sizeof(SceneVertex),
                             static_cast<int>(flat.size()), GL_TRIANGLES);
    gl.Uniform1i(program->Uniform("uPaper"), 1);
    context.sceneStream.Draw(gl, shaded.data(), shaded.size() * sizeof(SceneVertex),
                             static_cast<int>(shaded.size()), GL_TRIANGLES);
    gl.DepthMask(GL_TRUE);
  }

  // How far a mesh placed by `model` reaches from its origin at most, world units.
  static float ReachOf(const Mesh& mesh, const Matrix4& model) {
    const float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                                  glm::length(Vector3(model[2]))});
    return scale * glm::length(glm::max(glm::abs(mesh.boundsMin), glm::abs(mesh.boundsMax)));
  }

  static MeshInstance InstanceOf(const Matrix4& model, const Color& color,
                                 const Material* material) {
    MeshInstance instance;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    std::copy_n(glm::value_ptr(model), 16, instance.model);
    std::copy_n(glm::value_ptr(normalMatrix), 9, instance.normalMatrix);
    instance.color[0] = color.r;
    instance.color[1] = color.g;
    instance.color[2] = color.b;
    instance.color[3] = color.a;
    instance.lit = material && material->unlit ? 0.0f : 1.0f;
    instance.rim = material ? material->rimStrength : 0.15f;
    return instance;
  }

  // `lazy`'s program in use, with this camera's view and light, set up the first time this pass
  // uses it (`program` keeps it); null when it cannot be built.
  ShaderProgram* Use(LazyProgram& lazy, ShaderProgram*& program) {
    if (program) {
      program->Use();
      return program;
    }
    program = lazy.Get(gl, context.engine.GetLog());
    if (!program)
      return nullptr;
    ShaderProgram& s = *program;
    s.Use();
    gl.UniformMatrix4fv(s.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl.Uniform3f(s.Uniform("uLightDirection"), light.direction.x, light.direction.y,
                 light.direction.z);
    gl.Uniform3f(s.Uniform("uLightColor"), light.color.x, light.color.y, light.color.z);
    gl.Uniform3f(s.Uniform("uAmbient"), light.ambient.x, light.ambient.y, light.ambient.z);
    gl.Uniform3f(s.Uniform("uCameraPosition"), cameraPosition.x, cameraPosition.y,
                 cameraPosition.z);
    return program;
  }

  struct SeeThrough {
    std::shared_ptr<const Mesh> mesh;
    bool mirrored;
    float distance;
    MeshInstance instance;
  };

  RenderContext& context;
  const Gl& gl;
  const Camera& camera;
  const LightSetup& light;
  ShaderProgram* meshProgram = nullptr;
  ShaderProgram* streamProgram = nullptr;
  Matrix4 view, projection, viewProjection;
  Vector3 cameraPosition;
  std::vector<OpaqueDraw> opaque;
  std::vector<SeeThrough> seeThrough;
};

}  // namespace

void DrawCameras(RenderContext& context) {
  Engine& engine = context.engine;
  const Gl& gl = context.gl;
  std::vector<Camera*> cameras;
  Collect(engine, cameras);
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  context.UsePicture();
  gl.Disable(GL_BLEND);
  gl.DepthMask(GL_TRUE);
  if (cameras.empty()) {
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }

  Drawables d;
  Collect(engine, d.meshes);
  Collect(engine, d.lines);
  Collect(engine, d.trails);
  Collect(engine, d.particles);
  Collect(engine, d.sprites);
  const LightSetup light = FindLight(engine);

  gl.Enable(GL_BLEND);
  gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl.DepthFunc(GL_LEQUAL);
  gl.CullFace(GL_BACK);
  gl.FrontFace(GL_CW);
  for (size_t i = 0; i < cameras.size(); ++i) {
    CameraPass pass(context, *cameras[i], light);
    pass.Draw(d, i == 0 ? &context.still : nullptr);
    // Last: it uses a program of its own, and the pass keeps its program in use.
    if (!d.sprites.empty())
      DrawSprites(context, *cameras[i], d.sprites);
  }
  gl.Disable(GL_CULL_FACE);
  gl.Disable(GL_DEPTH_TEST);
  context.meshes.Sweep();
}

}  // namespace engine
