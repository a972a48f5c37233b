/*
 * Turns the JSON text of one pattern into two neighbour bit masks, and expands a parsed pattern
 * into the masks that cells are matched against. Parse stops at the first fault and fills
 * everything except templates and name; the caller must set those before GetCellMasks, which
 * passes them to every mask it appends. The picture is read through kPictureBits, so its top line
 * is the row of higher z.
 */
#include "world/layout/CellMaskAsset.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"
#include "fmt/format.h"
#include "world/UintExtensions.h"

namespace {

// Neighbour bit of each character of the 3 x 3 picture, top line first; 0 is the centre.
constexpr unsigned kPictureBits[3][3] = {
    {CellMask::ZplusXminus, CellMask::Zplus, CellMask::ZplusXplus},
    {CellMask::Xminus, 0, CellMask::Xplus},
    {CellMask::ZminusXminus, CellMask::Zminus, CellMask::ZminusXplus},
};

}  // namespace

void CellMaskAsset::GetCellMasks(std::vector<CellMask>& out) const {
  out.emplace_back(roadMask, wallMask, templates, rotation, name);
  if (!canRotate) return;
  // Each quarter turn shifts both masks by two more bits (2, 4, 6) and adds 90 degrees. The angle
  // is not wrapped: an authored rotation of 270 gives 360, 450 and 540.
  for (int i = 1; i <= 3; ++i)
    out.emplace_back(UintExtensions::RotateLeft(roadMask, 2 * i), UintExtensions::RotateLeft(wallMask, 2 * i),
                     templates, rotation + 90.0f * static_cast<float>(i), name);
}

std::optional<CellMaskAsset> CellMaskAsset::Parse(const std::string& text, const std::string& fileName,
                                                  std::string& error) {
  auto fail = [&](const std::string& what) {
    error = fmt::format("{}: {}", fileName, what);
    return std::nullopt;
  };
  // With exceptions off, bad text yields a discarded value, so the error goes through fail.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) return fail("not valid JSON");
  if (!json.is_object()) return fail("expected a JSON object");

  CellMaskAsset asset;
  const auto picture = json.find("pattern");
  if (picture == json.end() || !picture->is_array() || picture->size() != 3)
    return fail("\"pattern\" must be 3 strings of 3 characters (R road, . no road, ? either, * the cell)");
  for (int row = 0; row < 3; ++row) {
    const auto& line = (*picture)[row];
    if (!line.is_string() || line.get<std::string>().size() != 3)
      return fail(fmt::format("\"pattern\" line {} must be a string of 3 characters", row + 1));
    const std::string s = line.get<std::string>();
    for (int column = 0; column < 3; ++column) {
      const char c = s[column];
      const unsigned bit = kPictureBits[row][column];
      if (bit == 0) {
        if (c != '*') return fail(fmt::format("\"pattern\" centre must be '*', found '{}'", c));
        continue;
      }
      switch (c) {
        case 'R': asset.roadMask |= bit; break;
        case '.': asset.wallMask |= bit; break;
        // Leaves the bit clear in both masks, so the pattern demands nothing there: lines "?R?",
        // ".*.", "?.?" give roadMask Zplus and wallMask Xminus, Xplus and Zminus.
        case '?': break;
        default:
          return fail(fmt::format("\"pattern\" line {} column {}: unknown character '{}' (R, . or ?)", row + 1,
                                  column + 1, c));
      }
    }
  }
  const auto pieces = json.find("pieces");
  if (pieces == json.end() || !pieces->is_array() || pieces->size() != 2 || !(*pieces)[0].is_string() ||
      !(*pieces)[1].is_string())
    return fail("\"pieces\" must be two piece names: [grass, pavement]");
  asset.pieceNames = {(*pieces)[0].get<std::string>(), (*pieces)[1].get<std::string>()};
  if (auto it = json.find("canRotate"); it != json.end()) {
    if (!it->is_boolean()) return fail("\"canRotate\" must be true or false");
    asset.canRotate = it->get<bool>();
  }
  if (auto it = json.find("rotation"); it != json.end()) {
    // Hides the parameter of the same name, but fail captured the outer one, so this detail ends
    // up inside the message it formats there.
    std::string error;
    const std::optional<float> degrees = engine::ReadJsonNumber<float>(*it, -360.0f, 360.0f, error);
    if (!degrees) return fail("\"rotation\" (degrees) " + error);
    asset.rotation = *degrees;
  }
  return asset;
}
