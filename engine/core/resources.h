#pragma once
// Assets by path under the game's assets folder. Each asset type has a loader; settings records
// (registered types made as assets) load from "<path>.json" through their registered fields.
// Loaded assets are cached for the engine's life.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/json_fwd.h"
#include "engine/core/result.h"

namespace engine {

class Log;
class Resources;

// Makes an asset of one type from the file at a resource path, or says why it cannot: "<path> not
// found", or the file and what is wrong in it.
using AssetLoader =
    std::function<Result<std::unique_ptr<Asset>>(Resources& resources, const std::string& path)>;

class AssetLoaders {
 public:
  static AssetLoaders& Instance();  // filled by static registrations before main
  void Add(std::type_index type, AssetLoader loader) { loaders[type] = std::move(loader); }
  const AssetLoader* Find(std::type_index type) const;

 private:
  std::map<std::type_index, AssetLoader> loaders;
};

class Resources {
 public:
  explicit Resources(std::string assetsDir) : assetsDir(std::move(assetsDir)) {}
  ~Resources();

  const std::string& AssetsDir() const { return assetsDir; }

  // The asset of a type at a resource path, read on first use and cached: never null. Nothing is
  // logged here; the caller reports the Error as it sees fit.
  Result<Asset*> Load(std::type_index type, const std::string& path);
  template <class T>
  Result<T*> Load(const std::string& path) {
    Result<Asset*> asset = Load(std::type_index(typeid(T)), path);
    if (!asset)
      return asset.GetError();
    return static_cast<T*>(*asset);
  }

  // The file for a resource path with one of the given extensions, or empty when none exists or
  // the path would leave the assets folder.
  std::string FindFile(const std::string& path,
                       std::initializer_list<const char*> extensions) const;
  static bool IsSafePath(const std::string& path);
  // Reads the JSON document at a resource path ("<path>.json") into `out` and gives the file it
  // came from; or the Error: "<path> not found", or the file and the place where it cannot be read
  // or parsed.
  Result<std::string> ReadJson(const std::string& path, Json& out) const;
  // The same before parsing: the text of the file at "<path>.json" into `text`, for a reader that
  // takes its form straight from the text; the file it came from, or the Error as ReadJson's.
  Result<std::string> ReadJsonText(const std::string& path, std::string& text) const;

  // Drops every cached asset (their Refs empty).
  void Clear();
  // Cached assets taken out of the cache, still alive: the next load of their paths reads the
  // files again, and what refers to them keeps them until they are released.
  struct Detached {
    std::type_index type;
    std::string path;
    std::unique_ptr<Asset> asset;
  };
  // Takes out every cached asset, of any type, at one of `paths`.
  std::vector<Detached> Detach(const std::vector<std::string>& paths);
  // Puts them back, ending what was loaded at their paths since.
  void Reattach(std::vector<Detached> detached);
  // Ends them (their Refs empty).
  static void Release(std::vector<Detached> detached);
  // The resource paths of the cached assets of one type, sorted.
  std::vector<std::string> LoadedPaths(std::type_index type) const;
  size_t LoadedCount() const { return cache.size(); }

  // Where a settings record's reference to an asset that cannot be loaded (a broken sound, say)
  // is reported, with both files and the reason: the reference then stays empty and the rest of
  // the record loads. Without a log such a record is refused whole.
  void SetLog(Log* reportTo) { log = reportTo; }
  Log* ReportTo() const { return log; }

 private:
  std::string assetsDir;
  Log* log = nullptr;
  std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Asset>> cache;
};

}  // namespace engine
