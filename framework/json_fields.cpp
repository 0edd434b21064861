// Strict, tolerant reading of JSON record members.
#include "framework/json_fields.h"

namespace quorvel {

// Wraps one JSON object and copies its members into typed variables. The typed readers look a
// member up with Find, leave the caller's variable alone when it is missing, and end in a
// JsonShapeError carrying the member's path when its type is wrong. A nested record is read by
// giving the results of Object and PathOf to another JsonFields. The JSON is held by reference, so
// it must outlive this object.
JsonFields::JsonFields(const nlohmann::ordered_json& json, std::string path)
    : _json(json), _path(std::move(path)) {
  // Without this check an array or a string would pass for a record with no members, because find
  // on a non-object gives end().
  if (!_json.is_object())
    throw JsonShapeError((_path.empty() ? std::string("the record") : _path) +
                         " should be an object, not " + KindOf(_json));
}

// The pointer refers into the wrapped JSON. A member that is present but null is found, so the
// typed readers reject it instead of treating it as missing.
const nlohmann::ordered_json* JsonFields::Find(std::string_view name) const {
  auto it = _json.find(name);
  return it == _json.end() ? nullptr : &*it;
}

std::string JsonFields::PathOf(std::string_view name) const {
  return _path.empty() ? std::string(name) : _path + "." + std::string(name);
}

std::string JsonFields::KindOf(const nlohmann::ordered_json& value) {
  switch (value.type()) {
    case nlohmann::ordered_json::value_t::null:
      return "null";
    case nlohmann::ordered_json::value_t::object:
      return "an object";
    case nlohmann::ordered_json::value_t::array:
      return "an array";
    case nlohmann::ordered_json::value_t::string:
      return "a string";
    case nlohmann::ordered_json::value_t::boolean:
      return "a boolean";
    case nlohmann::ordered_json::value_t::number_integer:
    case nlohmann::ordered_json::value_t::number_unsigned:
      return "an integer";
    case nlohmann::ordered_json::value_t::number_float:
      return "a fractional number";
    default:
      return "binary data";
  }
}

void JsonFields::WrongType(std::string_view name, const char* wanted,
                           const nlohmann::ordered_json& value) const {
  throw JsonShapeError(PathOf(name) + " should be " + wanted + ", not " + KindOf(value));
}

void JsonFields::Read(std::string_view name, int& out) const {
  const auto* v = Find(name);
  if (!v) return;
  if (!v->is_number_integer()) WrongType(name, "an integer", *v);
  auto wide = v->get<long long>();
  // The unsigned value is tested on its own because the signed copy can wrap: 18446744073709551615
  // becomes -1 in wide and would pass the range check below.
  if (v->is_number_unsigned() && v->get<unsigned long long>() > 0x7fffffffULL)
    throw JsonShapeError(PathOf(name) + " is too large for a 32-bit integer");
  if (wide < -2147483648LL || wide > 2147483647LL)
    throw JsonShapeError(PathOf(name) + " does not fit a 32-bit integer");
  // Assigned only after all checks, so a throw leaves the caller's value as it was.
  out = static_cast<int>(wide);
}

void JsonFields::Read(std::string_view name, bool& out) const {
  const auto* v = Find(name);
  if (!v) return;
  if (!v->is_boolean()) WrongType(name, "true or false", *v);
  out = v->get<bool>();
}

void JsonFields::Read(std::string_view name, std::string& out) const {
  const auto* v = Find(name);
  if (!v) return;
  if (!v->is_string()) WrongType(name, "a string", *v);
  out = v->get<std::string>();
}

const nlohmann::ordered_json* JsonFields::Object(std::string_view name) const {
  const auto* v = Find(name);
  if (v && !v->is_object()) WrongType(name, "an object", *v);
  return v;
}

const nlohmann::ordered_json* JsonFields::Array(std::string_view name) const {
  const auto* v = Find(name);
  if (v && !v->is_array()) WrongType(name, "an array", *v);
  return v;
}

}  // namespace quorvel
