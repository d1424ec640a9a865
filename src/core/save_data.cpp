#include "src/core/save_data.h"

#include <cstdint>

SaveData& SaveData::i() {
  static SaveData instance;
  return instance;
}

std::string SaveData::ToJson() const {
  nlohmann::ordered_json j;
  j["isOffSE"] = isOffSE;
  j["isOffVibration"] = isOffVibration;
  j["coinCount"] = coinCount;
  return j.dump();
}

bool SaveData::OverwriteFromJson(const std::string& text) {
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object())
    return false;
  // Check every member first so a half-wrong record changes nothing.
  auto isBool = [&](const char* key) { return !j.contains(key) || j[key].is_boolean(); };
  const bool countOk = !j.contains("coinCount") || (j["coinCount"].is_number_integer() &&
                                                    j["coinCount"].get<long long>() >= INT32_MIN &&
                                                    j["coinCount"].get<long long>() <= INT32_MAX);
  if (!isBool("isOffSE") || !isBool("isOffVibration") || !countOk)
    return false;
  if (j.contains("isOffSE"))
    isOffSE = j["isOffSE"].get<bool>();
  if (j.contains("isOffVibration"))
    isOffVibration = j["isOffVibration"].get<bool>();
  if (j.contains("coinCount"))
    coinCount = j["coinCount"].get<int>();
  return true;
}
