/*
 * Turns a type and a resource path into an asset the cache owns. Load looks under that pair first,
 * then runs the type's loader or, failing that, fills a registered record from JSON; both come
 * back into Resources to find and read files, and a record's references call Load again from
 * inside the first call. A failure goes back as an Error and is not cached, so the next call tries
 * the files again. Detach hands ownership to the caller, who gives the assets to Reattach or
 * Release.
 */
#include "engine/core/resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>

#include <sys/stat.h>

#include "engine/core/json.h"
#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "engine/core/type_table.h"

namespace engine {

// A local static is made on the first call, so registrations run during static initialisation find
// it ready whatever order the files start in.
AssetLoaders& AssetLoaders::Instance() {
  static AssetLoaders instance;
  return instance;
}

const AssetLoader* AssetLoaders::Find(std::type_index type) const {
  auto it = loaders.find(type);
  return it == loaders.end() ? nullptr : &it->second;
}

Resources::~Resources() {
  Clear();
}

void Resources::Clear() {
  // Every life ends before any asset is destroyed, so a destructor that looks at a Ref to another
  // cached asset finds it empty.
  for (auto& [key, asset] : cache)
    asset->EndLife();
  cache.clear();
}

std::vector<Resources::Detached> Resources::Detach(const std::vector<std::string>& paths) {
  std::vector<Detached> out;
  for (auto it = cache.begin(); it != cache.end();) {
    // Only the path is compared, so a path loaded as two types gives two entries.
    if (std::find(paths.begin(), paths.end(), it->first.second) != paths.end()) {
      // The asset is moved out first, because erase destroys what the entry still owns.
      out.push_back({it->first.first, it->first.second, std::move(it->second)});
      it = cache.erase(it);
    } else {
      ++it;
    }
  }
  return out;
}

void Resources::Reattach(std::vector<Detached> detached) {
  for (Detached& d : detached) {
    const auto key = std::make_pair(d.type, d.path);
    // The assignment below destroys the asset loaded in the meantime, so its life is ended first.
    if (auto it = cache.find(key); it != cache.end())
      it->second->EndLife();
    cache[key] = std::move(d.asset);
  }
}

void Resources::Release(std::vector<Detached> detached) {
  for (Detached& d : detached)
    d.asset->EndLife();
}

std::vector<std::string> Resources::LoadedPaths(std::type_index type) const {
  std::vector<std::string> out;
  // The map orders its keys by type and then path, which makes the result sorted.
  for (const auto& [key, asset] : cache) {
    if (key.first == type)
      out.push_back(key.second);
  }
  return out;
}

bool Resources::IsSafePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos)
    return false;
  // Split at '/' as a path's parts are, without making a path of it.
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('/', start);
    // The last part has no '/' after it: in "a/.." it runs from 2 to 4. After a last part that
    // passes, start becomes size + 1 and the loop ends.
    if (end == std::string::npos)
      end = path.size();
    // Only a whole part counts: "a/../b" is refused, "a..b" passes.
    if (std::string_view(path).substr(start, end - start) == "..")
      return false;
    start = end + 1;
  }
  return true;
}

namespace {

// A stat, where a std::filesystem test would make a path of the name (and split it) first:
// every asset a scene names is looked for once or twice.
bool IsRegularFile(const std::string& file) {
  struct stat status {};
  // stat follows symbolic links, so a link to a regular file passes; a folder does not.
  return ::stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::string Resources::FindFile(const std::string& path,
                                std::initializer_list<const char*> extensions) const {
  if (!IsSafePath(path))
    return {};
  // As the folder / path would join them: a separator only where the folder ends without one.
  std::string base = assetsDir;
  if (!base.empty() && base.back() != '/')
    base += '/';
  base += path;
  // The path as given wins over any extension, which are then tried in the caller's order.
  if (IsRegularFile(base))
    return base;
  for (const char* ext : extensions) {
    std::string candidate = base + ext;
    if (IsRegularFile(candidate))
      return candidate;
  }
  return {};
}

Result<std::string> Resources::ReadJson(const std::string& path, Json& out) const {
  std::string text;
  Result<std::string> file = ReadJsonText(path, text);
  if (!file)
    return file;
  if (Status parsed = ParseJson(text, {*file}, out); !parsed)
    return parsed.GetError();
  return file;
}

Result<std::string> Resources::ReadJsonText(const std::string& path, std::string& text) const {
  std::string file = FindFile(path, {".json"});
  if (file.empty())
    return Error{.what = path + " not found"};
  Result<std::string> read = ReadRegularFile(file);
  if (!read)
    return read.GetError();
  text = std::move(*read);
  return file;
}

namespace {

// Settings records may point at other assets (a sound's clip) but not at scene objects.
class AssetOnlyResolver : public ReferenceResolver {
 public:
  AssetOnlyResolver(Resources& resources, std::string& firstError, const std::string& file,
                    Log* log)
      : resources(resources), firstError(firstError), file(file), log(log) {}
  void Defer(const std::string& path, std::function<std::string(SceneObject&)>) override {
    // Reading goes on after this, so only the first such reference is kept; LoadRecordAsset turns
    // it into an Error afterwards.
    if (firstError.empty())
      firstError = "a settings record cannot refer to the object " + path;
  }
  Result<Asset*> LoadAsset(const std::type_index& type, const std::string& path) override {
    Result<Asset*> asset = resources.Load(type, path);
    // Without a log the Error goes back to the field reader; with one, the null returned below
    // counts as success.
    if (asset || !log)
      return asset;
    log->Error(file + ": " + asset.GetError().Text() + "; that reference stays empty");
    return nullptr;
  }

 private:
  Resources& resources;
  std::string& firstError;
  const std::string& file;
  Log* log;
};

Result<std::unique_ptr<Asset>> LoadRecordAsset(Resources& resources, const ComponentType& type,
                                               const std::string& path) {
  Json json;
  Result<std::string> file = resources.ReadJson(path, json);
  if (!file)
    return file.GetError();
  auto asset = type.createAsset();
  std::string refError;
  AssetOnlyResolver resolver(resources, refError, *file, resources.ReportTo());
  std::string fieldError = ReadRecordFields(type, type.self(*asset), json, resolver);
  // A field's own error comes before a refused object reference.
  if (fieldError.empty())
    fieldError = refError;
  if (!fieldError.empty())
    return Error{.file = *file, .what = type.name + "." + fieldError};
  return asset;
}

}  // namespace

Result<Asset*> Resources::Load(std::type_index type, const std::string& path) {
  const auto key = std::make_pair(type, path);
  if (auto it = cache.find(key); it != cache.end())
    return it->second.get();
  // This Error stands when neither branch below applies.
  Result<std::unique_ptr<Asset>> loaded =
      Error{.what = path + ": no loader for this kind of asset"};
  if (const AssetLoader* loader = AssetLoaders::Instance().Find(type)) {
    loaded = (*loader)(*this, path);
  } else if (const ComponentType* record = TypeTable::Instance().Find(type);
             record && record->createAsset) {
    loaded = LoadRecordAsset(*this, *record, path);
  }
  if (!loaded)
    return loaded.GetError();
  std::unique_ptr<Asset> asset = std::move(*loaded);
  if (!asset)
    return Error{.what = path + ": its loader made nothing"};
  // The path is set before OnLoaded, which can therefore read it.
  asset->resourcePath = path;
  asset->OnLoaded();
  // Taken before the move empties the pointer; it stays good while the asset lives.
  Asset* raw = asset.get();
  cache[key] = std::move(asset);
  return raw;
}

// Text assets: the file as it stands, with or without an extension in the path.
static const bool kTextAssetLoader = [] {
  // Registered during static initialisation; the bool exists only so that this runs.
  AssetLoaders::Instance().Add(
      typeid(TextAsset),
      [](Resources& resources, const std::string& path) -> Result<std::unique_ptr<Asset>> {
        const std::string file = resources.FindFile(path, {".txt", ".json"});
        if (file.empty())
          return Error{.what = path + " not found"};
        Result<std::string> text = ReadRegularFile(file);
        if (!text)
          return text.GetError();
        auto asset = std::make_unique<TextAsset>();
        asset->text = std::move(*text);
        return std::unique_ptr<Asset>(std::move(asset));
      });
  return true;
}();

}  // namespace engine
