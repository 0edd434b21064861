// Reading the members of a JSON record strictly by type: a missing member keeps the field's
// default, an unknown member is ignored, and a member of the wrong type is an error naming its
// path ("gameData.level should be an integer, not a string"). The record types of the framework
// (player record, scene references, data assets) read themselves with it.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace quorvel {

class JsonShapeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JsonFields {
 public:
  // PATH names the object in error messages ("" for the top level). Throws if JSON is no object.
  JsonFields(const nlohmann::ordered_json& json, std::string path);

  const nlohmann::ordered_json* Find(std::string_view name) const;
  std::string PathOf(std::string_view name) const;

  void Read(std::string_view name, int& out) const;
  void Read(std::string_view name, bool& out) const;
  void Read(std::string_view name, std::string& out) const;
  template <class E>
  requires std::is_enum_v<E>
  void Read(std::string_view name, E& out) const {
    int value = static_cast<int>(out);
    Read(name, value);
    out = static_cast<E>(value);
  }
  // The member NAME when it is an object (nullptr when missing); an error for any other type.
  const nlohmann::ordered_json* Object(std::string_view name) const;
  // The member NAME when it is an array (nullptr when missing); an error for any other type.
  const nlohmann::ordered_json* Array(std::string_view name) const;

  // "an integer", "a string", ... for messages.
  static std::string KindOf(const nlohmann::ordered_json& value);

 private:
  [[noreturn]] void WrongType(std::string_view name, const char* wanted,
                              const nlohmann::ordered_json& value) const;
  const nlohmann::ordered_json& _json;
  std::string _path;
};

}  // namespace quorvel
