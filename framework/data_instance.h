// Data assets: JSON files in the resource folder made at design time and only read by code.
// DataInstance<T> is the base of an asset class T and gives it a cached, load-on-first-use
// T::Instance(). The asset's file is named by T's FileNameAttribute (a static member
// `kFileNameAttribute`) when it carries one with a file name, else by T's class name (the static
// member `kClassName`, which every asset class declares because C++ cannot name a class by itself).
//
// A missing asset gives nullptr without a message, and the next access tries again; an asset
// that exists but cannot be read is a fault of the run (Engine::Fail) and also gives nullptr. T
// reads itself with a free function FromJson(const nlohmann::ordered_json&, const std::string&
// path, T&).
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/services/resources.h"

namespace quorvel {

// Names the asset file of a data asset class.
class FileNameAttribute {
 public:
  constexpr explicit FileNameAttribute(std::string_view filename) : FileName(filename) {}
  const std::string_view FileName;
};

template <class T>
concept CarriesFileName = requires {
  std::string_view(T::kFileNameAttribute.FileName);
};

template <class T>
class DataInstance {
 public:
  static const T* Instance() {
    if (_instance) return _instance.get();
    std::string name = AssetName();
    if (!gs::Resources::Exists(name)) return nullptr;
    try {
      auto json = nlohmann::ordered_json::parse(gs::Resources::LoadJson(name).dump());
      auto asset = std::make_shared<T>();
      FromJson(json, std::string(), *asset);
      _instance = std::move(asset);
    } catch (const std::exception& e) {
      // Design-time data the game cannot do without: a broken asset stops the run.
      gs::Engine::FailCurrent("data asset '" + name + "' (" + gs::Resources::PathOf(name) +
                              ") cannot be read: " + e.what());
      return nullptr;
    }
    return _instance.get();
  }

  // The asset's name in the resource folder.
  static std::string AssetName() {
    if constexpr (CarriesFileName<T>) {
      if (!T::kFileNameAttribute.FileName.empty())
        return std::string(T::kFileNameAttribute.FileName);
    }
    return std::string(T::kClassName);
  }

  // Puts a made asset in the cache (tests and tools); nullptr empties it, so the file is read
  // again on the next access.
  static void SetInstance(std::shared_ptr<const T> asset) { _instance = std::move(asset); }

 protected:
  DataInstance() = default;

 private:
  static inline std::shared_ptr<const T> _instance;
};

}  // namespace quorvel
