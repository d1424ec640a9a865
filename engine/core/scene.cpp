/*
 * Resolves absolute object paths against a scene's roots and maintains their order. Only the first
 * name is matched here; the rest of the path goes to Transform::Find.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace engine {

SceneObject* Scene::Find(const std::string& path) const {
  if (path.empty() || path[0] != '/')
    return nullptr;
  const size_t end = path.find('/', 1);
  const std::string rootName =
      path.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  // Roots may share a name, so a failed descent tries the next one. For "/A/B/C", end is 2,
  // rootName is "A" and "B/C" is searched below it.
  for (SceneObject* root : roots) {
    if (root->name != rootName || root->IsDestroyed())
      continue;
    if (end == std::string::npos)
      return root;
    if (Transform* t = root->GetTransform().Find(path.substr(end + 1)))
      return &t->Object();
  }
  return nullptr;
}

void Scene::AddRoot(SceneObject& object, int index) {
  // The default -1 appends.
  if (index < 0 || index >= static_cast<int>(roots.size())) {
    roots.push_back(&object);
  } else {
    roots.insert(roots.begin() + index, &object);
  }
}

void Scene::RemoveRoot(SceneObject& object) {
  std::erase(roots, &object);
}

}  // namespace engine
