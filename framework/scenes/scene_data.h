// Scene references: SceneDataBase names a scene by its addressable key (Guid) and its scene
// name; SceneData adds whether it is an ordinary or a tutorial scene. The catalogue lists level
// scenes with them, the player record keeps the won tutorial scenes with them, and the loaders
// load a scene from them.
//
// Equality (strings compared character by character; a C++ string is never missing, an absent
// JSON member reads as the empty string):
//  - SceneDataBase::Equals(const SceneDataBase*): same Guid and SceneName;
//  - SceneData::Equals(const SceneData*): same Guid and SceneType (the name is not compared);
//  - GeneralEquals / operator==: false for a missing other, true for the same object, false when
//    the exact classes differ, else the typed equality of the class.
// Hashes: SceneDataBase: hash(Guid) * 397 XOR hash(SceneName); SceneData: hash(Guid) * 397 XOR
// SceneType, 32-bit wrap-around; the hash of an empty string is 0.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace quorvel {

enum class SceneType : std::int32_t { Default = 0, Tutorial = 1 };

class SceneDataBase {
 public:
  SceneDataBase() = default;
  SceneDataBase(std::string guid, std::string sceneName);
  SceneDataBase(const SceneDataBase&) = default;
  SceneDataBase& operator=(const SceneDataBase&) = default;
  virtual ~SceneDataBase() = default;

  std::string Guid;       // the scene's key for the addressable-content service
  std::string SceneName;  // the scene's name for the scene service

  virtual bool GeneralEquals(const SceneDataBase* other) const;
  virtual std::int32_t GetHashCode() const;
  virtual bool Equals(const SceneDataBase* other) const;

  friend bool operator==(const SceneDataBase& a, const SceneDataBase& b) {
    return a.GeneralEquals(&b);
  }
};

class SceneData : public SceneDataBase {
 public:
  SceneData() = default;
  SceneData(std::string guid, std::string sceneName, quorvel::SceneType type);

  quorvel::SceneType SceneType = quorvel::SceneType::Default;

  bool GeneralEquals(const SceneDataBase* other) const override;
  std::int32_t GetHashCode() const override;
  using SceneDataBase::Equals;
  virtual bool Equals(const SceneData* other) const;
};

// The string hash used by the scene references (FNV-1a, 0 for the empty string).
std::int32_t HashOf(std::string_view text);

std::string_view SceneTypeName(SceneType type);

// JSON: {"Guid":..,"SceneName":..} and {"Guid":..,"SceneName":..,"SceneType":0|1}. Reading keeps
// defaults for missing members and throws JsonShapeError for members of the wrong type.
nlohmann::ordered_json ToJson(const SceneDataBase& scene);
nlohmann::ordered_json ToJson(const SceneData& scene);
void FromJson(const nlohmann::ordered_json& json, const std::string& path, SceneDataBase& out);
void FromJson(const nlohmann::ordered_json& json, const std::string& path, SceneData& out);

}  // namespace quorvel

template <>
struct std::hash<quorvel::SceneDataBase> {
  std::size_t operator()(const quorvel::SceneDataBase& s) const {
    return static_cast<std::size_t>(static_cast<std::uint32_t>(s.GetHashCode()));
  }
};
template <>
struct std::hash<quorvel::SceneData> {
  std::size_t operator()(const quorvel::SceneData& s) const {
    return static_cast<std::size_t>(static_cast<std::uint32_t>(s.GetHashCode()));
  }
};
