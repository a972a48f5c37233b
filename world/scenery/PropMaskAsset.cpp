/*
 * Turns JSON library files into prop entries for the scenery. LoadFolder reads each listed file
 * whole and hands the text to Parse, which checks a file's entries before any of them reach the
 * caller's list. Entries come out with a template name and a null `prop` pointer, so the name must
 * still be resolved before the pointer is used.
 */
#include "world/scenery/PropMaskAsset.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonNumber.h"
#include "foundation/AssetFolder.h"

using nlohmann::json;

bool PropMaskAsset::Parse(const std::string& text, const std::string& sourceName, std::vector<PropMaskAsset>& out,
                          std::string& error) {
  // The false argument turns off exceptions, so broken JSON comes back as a discarded value for
  // the check below.
  const json root = json::parse(text, nullptr, false);
  auto fail = [&](const std::string& what) {
    error = sourceName + ": " + what;
    return false;
  };
  if (root.is_discarded() || !root.is_object()) return fail("not a JSON object");
  auto list = root.find("props");
  if (list == root.end() || !list->is_array()) return fail("\"props\" is missing or not a list");

  // Entries gather here first, so a fault in props[3] also holds back props[0] to props[2].
  std::vector<PropMaskAsset> read;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& entry = (*list)[i];
    const std::string where = "props[" + std::to_string(i) + "]";
    if (!entry.is_object()) return fail(where + " is not an object");
    PropMaskAsset asset;
    auto prop = entry.find("prop");
    if (prop == entry.end() || !prop->is_string() || prop->get<std::string>().empty())
      return fail(where + ".prop must name the prop template");
    asset.propName = prop->get<std::string>();
    auto size = entry.find("size");
    if (size == entry.end() || !size->is_array() || size->size() != 2 || !(*size)[0].is_number_integer() ||
        !(*size)[1].is_number_integer())
      return fail(where + ".size must be [columns, rows]");
    // This string hides the `error` parameter and takes the number reader's reason; `fail`
    // captured the parameter, so the caller still gets the full message.
    std::string error;
    const std::optional<int> columns = engine::ReadJsonNumber<int>((*size)[0], 1, 27, error);
    const std::optional<int> rows = engine::ReadJsonNumber<int>((*size)[1], 1, 1000, error);
    if (!columns || !rows) return fail(where + ".size must be at least 1 x 1 and at most 27 columns wide");
    asset.size = Point(*columns, *rows);
    // An entry without a chance keeps the member default of 0.05.
    if (auto chance = entry.find("chance"); chance != entry.end()) {
      const std::optional<float> value = engine::ReadJsonNumber<float>(*chance, 0.0f, 1.0f, error);
      if (!value) return fail(where + ".chance " + error);
      asset.chance = *value;
    }
    auto group = entry.find("group");
    const std::string groupName = group != entry.end() && group->is_string() ? group->get<std::string>() : "";
    // The names are matched exactly, so "grass" ends in the error below.
    if (groupName == "Grass") {
      asset.group = GridCellGroup::Grass;
    } else if (groupName == "Pavement") {
      asset.group = GridCellGroup::Pavement;
    } else {
      return fail(where + ".group must be \"Grass\" or \"Pavement\"");
    }
    read.push_back(std::move(asset));
  }
  out.insert(out.end(), read.begin(), read.end());
  return true;
}

void PropMaskAsset::LoadFolder(const std::string& folder, std::vector<PropMaskAsset>& out,
                               std::vector<std::string>& errors) {
  for (const std::string& file : ListAssetFiles(folder, ".json")) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    // `error` is new for each file, so if it is still empty here the stream failed and Parse never
    // ran.
    if (!in || !Parse(text.str(), file, out, error))
      errors.push_back(error.empty() ? file + ": cannot be read" : error);
  }
}
