#pragma once
// UiDrawList: the interface's triangles for one frame, in canvas units, in draw order,
// split into commands by texture, clip rectangle and shading. Built on the CPU every
// frame (the same with or without a GPU backend) into lists that keep their capacity,
// so rebuilding allocates nothing after warm-up.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Texture;

struct UiVertex {
  Vector2 position{0.0f};  ///< canvas units
  Vector2 uv{0.0f};        ///< v = 0 is the texture's top row
  Vector2 local{0.0f};     ///< position relative to the shape's centre (rounded corners)
  Vector4 shape{0.0f};     ///< half width, half height, corner radius, 1 = grey-scale
  Color color;
};

/// What a command's pixels need beyond their colour: the renderer draws each command
/// with a program that does only these (a plain panel pays for no texture fetch, no
/// rounded-corner distance and no grey). Any mix of the flags is a valid shading.
struct UiShading {
  static constexpr std::uint8_t Texture = 1;  ///< colour times the command's texture
  static constexpr std::uint8_t Rounded = 2;  ///< corners cut to the vertices' radius
  static constexpr std::uint8_t Grey = 4;     ///< grey-scale where the vertices ask
  static constexpr std::uint8_t All = Texture | Rounded | Grey;
};

struct UiDrawCommand {
  const Texture* texture = nullptr;  ///< null: plain colour
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  std::uint8_t shading = 0;  ///< UiShading flags
  bool clipped = false;
  UiRect clip;
};

/// How a quad is shaded beyond its texture and colour.
struct UiShape {
  float cornerRadius = 0.0f;
  bool greyscale = false;
};

class UiDrawList {
 public:
  /// Starts with room for a screen full of panels (as much as the renderer streams
  /// without growing), so that a screen whose shapes come and go as it scrolls does
  /// not allocate in steady frames.
  UiDrawList();
  void Clear();
  /// Plain-colour shapes may sample `texture` at `uv` (a white texel) to share a
  /// command with what that texture draws, where that saves a draw call.
  void SetSolidSource(const Texture* texture, Vector2 uv) {
    solidTexture_ = texture;
    solidUv_ = uv;
  }
  /// Clip the following geometry to `clip` (or stop clipping).
  void SetClip(bool clipped, const UiRect& clip);
  /// A rectangle; uvMin is the texture's top-left corner, uvMax its bottom-right. Shapes
  /// wholly outside the canvas are left out: they would draw no pixel.
  void AddQuad(const UiRect& rect, Vector2 uvMin, Vector2 uvMax, const Color& color, const Texture* texture,
               const UiShape& shape = {});
  /// Part of a rectangle: `part` (inside `full`) with the uv and rounding of `full`.
  void AddQuadPart(const UiRect& full, const UiRect& part, Vector2 uvMin, Vector2 uvMax, const Color& color,
                   const Texture* texture, const UiShape& shape = {});
  /// A fan of triangles around `full`'s centre through `points` (canvas units).
  void AddFan(const UiRect& full, const Vector2* points, int count, Vector2 uvMin, Vector2 uvMax, const Color& color,
              const Texture* texture, const UiShape& shape = {});
  /// Ends the frame's list: drops what opaque plain rectangles drawn later cover
  /// completely (the same pixels, less fill), and joins the commands that leaves
  /// side by side in the same state.
  void Finish();

  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  const std::vector<UiDrawCommand>& Commands() const { return commands_; }

 private:
  /// One quad or fan as drawn: its index range and the canvas area its pixels can lie in.
  struct Piece {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    bool cover = false;  ///< an opaque, plain, unclipped rectangle: nothing under it shows
    bool hidden = false;
  };

  UiDrawCommand& CommandFor(const Texture*& texture, Vector2& uvMin, Vector2& uvMax, std::uint8_t shading, float area);
  /// The rectangle x0-x1 by y0-y1 of `full`'s shape, drawn with `shading`.
  void AddRect(const UiRect& full, float x0, float y0, float x1, float y1, Vector2 uvMin, Vector2 uvMax,
               const Color& color, const Texture* texture, const UiShape& shape, std::uint8_t shading);
  UiVertex Vertex(const UiRect& full, Vector2 p, Vector2 uvMin, Vector2 uvMax, const Color& color,
                  const UiShape& shape) const;
  /// The canvas area of x0-x1 by y0-y1 inside the canvas and the clip: what its fill costs.
  float VisibleArea(float x0, float y0, float x1, float y1) const;
  void AddPiece(std::uint32_t firstIndex, float x0, float y0, float x1, float y1, bool cover);
  void MarkHidden();
  void DropHidden();

  std::vector<UiVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<UiDrawCommand> commands_;
  std::vector<Piece> pieces_;
  float commandArea_ = 0.0f;  ///< canvas area drawn by the last command so far
  bool clipped_ = false;
  UiRect clip_;
  const Texture* solidTexture_ = nullptr;
  Vector2 solidUv_{0.0f};
};

}  // namespace engine
