#include "engine/io/file_check.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/core/json_reader.h"
#include "engine/core/type_table.h"
#include "engine/io/object_template.h"
#include "engine/io/scene_files.h"

namespace engine {

namespace fs = std::filesystem;
namespace {

// A settings record's references: assets load as they would in the game; an object is refused.
class RecordReferences : public ReferenceResolver {
 public:
  RecordReferences(FileCheck& check, const std::string& file) : check(check), file(file) {}
  void Defer(const std::string& path, std::function<std::string(SceneObject&)>) override {
    check.Problem(file + ": a settings record cannot refer to the object " + path);
  }
  Result<Asset*> LoadAsset(const std::type_index& type, const std::string& path) override {
    return check.GetEngine().GetResources().Load(type, path);
  }

 private:
  FileCheck& check;
  const std::string& file;
};

}  // namespace

void FileCheck::Problem(const std::string& text) {
  if (reported.insert(text).second)
    problems.push_back(text);
}

Asset* FileCheck::Load(std::type_index type, const std::string& path) {
  Result<Asset*> asset = engine.GetResources().Load(type, path);
  if (!asset) {
    Problem(asset.GetError().Text());
    return nullptr;
  }
  return *asset;
}

void FileCheck::CheckRecord(const ComponentType& type, const std::string& path) {
  Json json;
  Result<std::string> read = engine.GetResources().ReadJson(path, json);
  if (!read) {
    Problem(read.GetError().Text());
    return;
  }
  const std::string& file = *read;
  if (!json.is_object() || !type.createAsset) {
    Problem(file + ": expected an object with the fields of " + type.name);
    return;
  }
  // Each member on its own, so that one fault does not hide the next.
  bool sound = true;
  const auto scratch = type.createAsset();
  RecordReferences refs(*this, file);
  for (auto it = json.begin(); it != json.end(); ++it) {
    const FieldInfo* field = type.FindField(it.key());
    const std::string problem =
        field ? field->read(type.self(*scratch), it.value(), refs) : "no such field";
    if (!problem.empty()) {
      sound = false;
      Problem(file + ": " + type.name + "." + it.key() + ": " + problem);
    }
  }
  if (sound)
    Load(type.cppType, path);
}

FileCheckRules& FileCheckRules::Instance() {
  static FileCheckRules rules;
  return rules;
}

namespace {

// Builds a scene of the build list in a scene of its own, reports every fault, lets the rules
// look at it when it has none, and discards it.
void CheckScene(FileCheck& check, const SceneFiles& files, int index) {
  Engine& engine = check.GetEngine();
  const std::string path = files.FilePath(index);
  Json json;
  if (const Status read = ReadJsonFile(path, json); !read) {
    check.Problem(read.GetError().Text());
    return;
  }
  Scene scene(files.Name(index), index, files.FileName(index));
  engine.BeginCreationBatch();
  const BuildResult result = BuildSceneFile(json, path, engine, scene, BuildMode::FindEveryFault);
  for (const std::string& problem : result.problems)
    check.Problem(problem);
  if (result.problems.empty()) {
    const CheckedScene checked{index, path, scene};
    for (const auto& rule : FileCheckRules::Instance().SceneRules())
      rule(check, checked);
    DiscardScene(engine, scene);
  }
  engine.EndCreationBatch();
}

// What a problem says after its file and its object path: "Type.field: what is wrong".
std::string AfterPlace(const std::string& problem, const std::string& file) {
  if (problem.rfind(file + ": ", 0) != 0)
    return {};
  const std::string rest = problem.substr(file.size() + 2);
  const size_t place = rest.find(": ");
  return place == std::string::npos ? rest : rest.substr(place + 2);
}

// A template on its own, as a copy of it is made at run time. Returns what its faults say, after
// their places.
std::set<std::string> CheckTemplate(FileCheck& check, const ObjectTemplate& objectTemplate) {
  Engine& engine = check.GetEngine();
  Scene scene("template", -1, objectTemplate.source);
  engine.BeginCreationBatch();
  const BuildResult result = BuildOneObject(engine, objectTemplate.Description(), scene, nullptr,
                                            objectTemplate.source, BuildMode::FindEveryFault);
  std::set<std::string> faults;
  for (const std::string& problem : result.problems) {
    check.Problem(problem);
    faults.insert(AfterPlace(problem, objectTemplate.source));
  }
  if (result.problems.empty())
    DiscardScene(engine, scene);
  engine.EndCreationBatch();
  return faults;
}

// The resource paths of the files under the assets that read as object descriptions (a name,
// and components, children or a template), outside the scenes folder.
std::vector<std::string> TemplateFiles(const std::string& assetsDir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(assetsDir, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json")
      continue;
    const fs::path relative = fs::relative(it->path(), assetsDir, ec);
    if (ec || *relative.begin() == "scenes")
      continue;
    Json json;
    if (!ReadJsonFile(it->path().string(), json) || !json.is_object() || !json.contains("name") ||
        !json["name"].is_string() ||
        !(json.contains("components") || json.contains("children") || json.contains("template")))
      continue;
    out.push_back(fs::path(relative).replace_extension().generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> LoadedTemplates(Engine& engine) {
  return engine.GetResources().LoadedPaths(std::type_index(typeid(ObjectTemplate)));
}

// A fault of a template is met again in every instance of it: it is reported once, in the
// template's own file.
std::vector<std::string> WithoutRepeats(
    const std::vector<std::string>& problems,
    const std::map<std::string, std::set<std::string>>& templateFaults) {
  std::vector<std::string> out;
  for (const std::string& problem : problems) {
    bool repeat = false;
    for (const auto& [path, faults] : templateFaults) {
      const std::string note = " (in an instance of " + path + ")";
      if (problem.size() <= note.size() ||
          problem.compare(problem.size() - note.size(), note.size(), note) != 0)
        continue;
      const std::string text = problem.substr(0, problem.size() - note.size());
      // "file: /Path: Type.field: what"
      const size_t file = text.find(": ");
      const size_t place = file == std::string::npos ? file : text.find(": ", file + 2);
      repeat = place != std::string::npos && faults.count(text.substr(place + 2)) > 0;
      break;
    }
    if (!repeat)
      out.push_back(problem);
  }
  return out;
}

// Every template the scenes and the game reach, and the templates those reach in turn; then
// the template files nothing reaches, which are problems of their own.
int CheckTemplates(FileCheck& check, std::map<std::string, std::set<std::string>>& faults) {
  Engine& engine = check.GetEngine();
  std::set<std::string> checked;
  for (bool more = true; more;) {
    more = false;
    for (const std::string& path : LoadedTemplates(engine)) {
      if (!checked.insert(path).second)
        continue;
      more = true;
      if (auto* t = check.Load<ObjectTemplate>(path))
        faults[path] = CheckTemplate(check, *t);
    }
  }
  const std::set<std::string> reached = checked;
  for (const std::string& path : TemplateFiles(engine.GetResources().AssetsDir())) {
    if (reached.count(path))
      continue;
    const std::string file = engine.GetResources().FindFile(path, {".json"});
    check.Problem(file +
                  ": an unused template: no scene of the build list, nor anything they or the "
                  "game load, makes a copy of " +
                  path);
    if (checked.insert(path).second) {
      if (auto* t = check.Load<ObjectTemplate>(path))
        faults[path] = CheckTemplate(check, *t);
    }
  }
  return static_cast<int>(checked.size());
}

}  // namespace

FileCheckReport CheckGameFiles(Engine& engine) {
  FileCheck check(engine);
  FileCheckReport report;
  // What the loaders report while the check runs (a record's sound that cannot be read, say) is a
  // fault of a file as much as what they refuse.
  const int sink = engine.GetLog().AddSink([&check](const LogEntry& entry) {
    if (entry.level == LogLevel::Error)
      check.Problem(entry.text);
  });
  if (const Status settings = LoadProjectSettings(engine); !settings)
    check.Problem(settings.GetError().Text());
  for (const auto& rule : FileCheckRules::Instance().AssetRules())
    rule(check);
  SceneFiles files;
  if (const Status opened = files.Open(
          (fs::path(engine.GetResources().AssetsDir()) / "scenes").string(), "list.json");
      opened) {
    for (int i = 0; i < files.Count(); ++i)
      CheckScene(check, files, i);
    report.scenes = files.Count();
  } else {
    check.Problem(opened.GetError().Text());
  }
  std::map<std::string, std::set<std::string>> templateFaults;
  report.templates = CheckTemplates(check, templateFaults);
  engine.GetLog().RemoveSink(sink);
  report.problems = WithoutRepeats(check.Problems(), templateFaults);
  report.assets = static_cast<int>(engine.GetResources().LoadedCount()) - report.templates;
  return report;
}

}  // namespace engine
