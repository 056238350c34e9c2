#include "standin/host/ReportJson.h"

#include <limits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/String.h"

namespace korvStandin
{
namespace
{
// An object whose keys are not all UTF-8, rebuilt with valid keys: those that were
// valid first, so that none of them gives way to a converted one.
nlohmann::json withValidKeys(nlohmann::json& object)
{
  nlohmann::json out = nlohmann::json::object();
  std::vector<std::pair<std::string, nlohmann::json*>> converted;
  for (auto it = object.begin(); it != object.end(); ++it)
  {
    if (korvCore::isValidUtf8(it.key()))
      out[it.key()] = std::move(it.value());
    else
      converted.emplace_back(it.key(), &it.value());
  }
  for (auto& [key, value] : converted)
  {
    std::string valid = korvCore::drawableUtf8(key);
    if (out.contains(valid))
      valid = korvCore::quotedForMessage(key, std::numeric_limits<std::size_t>::max());
    for (int n = 2; out.contains(valid); ++n)
      valid = korvCore::quotedForMessage(key, std::numeric_limits<std::size_t>::max()) + " (" + std::to_string(n) + ")";
    out[valid] = std::move(*value);
  }
  return out;
}
}

void makeJsonTextValid(nlohmann::json& value)
{
  switch (value.type())
  {
  case nlohmann::json::value_t::string:
  {
    std::string& text = value.get_ref<std::string&>();
    if (!korvCore::isValidUtf8(text))
      text = korvCore::drawableUtf8(text);
    break;
  }
  case nlohmann::json::value_t::array:
    for (nlohmann::json& element : value)
      makeJsonTextValid(element);
    break;
  case nlohmann::json::value_t::object:
  {
    bool keysValid = true;
    for (auto it = value.begin(); it != value.end(); ++it)
    {
      makeJsonTextValid(it.value());
      keysValid = keysValid && korvCore::isValidUtf8(it.key());
    }
    if (!keysValid)
      value = withValidKeys(value);
    break;
  }
  default: break;
  }
}

std::string jsonText(nlohmann::json value, int indent)
{
  makeJsonTextValid(value);
  // Every string is valid now: the handler is a last guard, never a reading.
  return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}
}
