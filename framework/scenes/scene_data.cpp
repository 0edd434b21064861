// Scene references: equality, hashing and their JSON form.
#include "framework/scenes/scene_data.h"

#include <typeinfo>

#include "framework/json_fields.h"

namespace quorvel {
namespace {
// Gives scene references their equality, hashes and JSON form. For each class the hash mixes the
// same fields that its own typed Equals compares, so equal references hash alike, and a field
// added to one must be added to the other. GeneralEquals compares the exact types before it calls
// the typed Equals. The hash arithmetic is unsigned because signed overflow is undefined in C++.
std::int32_t Mix(std::int32_t first, std::int32_t second) {
  std::uint32_t product = static_cast<std::uint32_t>(first) * 397u;
  return static_cast<std::int32_t>(product ^ static_cast<std::uint32_t>(second));
}
}  // namespace

std::int32_t HashOf(std::string_view text) {
  // Without this return an empty text would give the starting value below instead of 0.
  if (text.empty()) return 0;
  std::uint32_t h = 2166136261u;
  // Reading bytes as unsigned keeps those above 127 from being sign-extended into the upper bits
  // of the hash.
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<std::int32_t>(h);
}

std::string_view SceneTypeName(SceneType type) {
  switch (type) {
    case SceneType::Default:
      return "Default";
    case SceneType::Tutorial:
      return "Tutorial";
  }
  // Reached only by a value that is neither enumerator, such as one cast from another number.
  return "Unknown";
}

SceneDataBase::SceneDataBase(std::string guid, std::string sceneName)
    : Guid(std::move(guid)), SceneName(std::move(sceneName)) {}

bool SceneDataBase::GeneralEquals(const SceneDataBase* other) const {
  if (!other) return false;
  if (other == this) return true;
  if (typeid(*other) != typeid(*this)) return false;
  return Equals(other);
}

std::int32_t SceneDataBase::GetHashCode() const {
  return Mix(HashOf(Guid), HashOf(SceneName));
}

bool SceneDataBase::Equals(const SceneDataBase* other) const {
  if (!other) return false;
  if (other == this) return true;
  return Guid == other->Guid && SceneName == other->SceneName;
}

SceneData::SceneData(std::string guid, std::string sceneName, quorvel::SceneType type)
    : SceneDataBase(std::move(guid), std::move(sceneName)), SceneType(type) {}

bool SceneData::GeneralEquals(const SceneDataBase* other) const {
  if (!other) return false;
  if (other == this) return true;
  if (typeid(*other) != typeid(*this)) return false;
  // The type test above makes this cast valid, and the cast picks the overload that compares
  // SceneType instead of SceneName.
  return Equals(static_cast<const SceneData*>(other));
}

std::int32_t SceneData::GetHashCode() const {
  // An empty Guid with Tutorial gives 0 * 397 XOR 1, which is 1.
  return Mix(HashOf(Guid), static_cast<std::int32_t>(SceneType));
}

bool SceneData::Equals(const SceneData* other) const {
  if (!other) return false;
  if (other == this) return true;
  return Guid == other->Guid && SceneType == other->SceneType;
}

nlohmann::ordered_json ToJson(const SceneDataBase& scene) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["Guid"] = scene.Guid;
  j["SceneName"] = scene.SceneName;
  return j;
}

nlohmann::ordered_json ToJson(const SceneData& scene) {
  // The cast selects the base overload; without it this function would call itself without end.
  nlohmann::ordered_json j = ToJson(static_cast<const SceneDataBase&>(scene));
  j["SceneType"] = static_cast<std::int32_t>(scene.SceneType);
  return j;
}

void FromJson(const nlohmann::ordered_json& json, const std::string& path, SceneDataBase& out) {
  JsonFields fields(json, path);
  fields.Read("Guid", out.Guid);
  fields.Read("SceneName", out.SceneName);
}

void FromJson(const nlohmann::ordered_json& json, const std::string& path, SceneData& out) {
  // The cast is needed here for the same reason, and the base members are read before SceneType.
  FromJson(json, path, static_cast<SceneDataBase&>(out));
  JsonFields fields(json, path);
  fields.Read("SceneType", out.SceneType);
}

}  // namespace quorvel
