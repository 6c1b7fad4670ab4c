/*
 * Turns a UI draw list into textured, tinted triangles and draws them over the frame. Draw walks
 * the commands on the CPU first: quads go straight to AddQuad, texts go through AddText, which
 * fetches a raster and adds one or two quads. AddQuad appends to vertices_ and batches_, which
 * Draw clears at the start, then uploads in one go and replays batch by batch. Positions stay in
 * reference pixels until the projection, while clip rectangles and text rasters are worked out in
 * drawable pixels.
 */
#include "engine/render_gl/GLUiPass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace rb {
namespace {

const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// One shader serves both kinds of command: the 1x1 white texture gives a flat vertex colour, and
// white glyphs take the text colour with their own alpha as coverage.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Position 2, uv 2, colour 4; the attribute offsets in the constructor and the insert in AddQuad
// have to agree with it.
constexpr int kFloatsPerVertex = 8;

}  // namespace

std::unique_ptr<GLUiPass> GLUiPass::Create() {
  auto shader = GLShader::Build("ui", kUiVertex, kUiFragment);
  if (!shader) return nullptr;
  return std::unique_ptr<GLUiPass>(new GLUiPass(std::move(shader)));
}

GLUiPass::GLUiPass(std::unique_ptr<GLShader> shader) : shader_(std::move(shader)) {
  projection_ = shader_->Uniform("uProjection");
  shader_->Use();
  glUniform1i(shader_->Uniform("uTexture"), 0);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  // The vertex array records the layout and the buffer each attribute reads, so Draw only rebinds
  // it and refills the same buffer.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(4 * sizeof(float)));
  glBindVertexArray(0);
}

GLUiPass::~GLUiPass() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &buffer_);
}

void GLUiPass::AddQuad(GLuint texture, const glm::ivec4& scissor, const UiRect& rect,
                       const glm::vec4& uv, const glm::vec4& color) {
  if (rect.width <= 0.0f || rect.height <= 0.0f || color.a <= 0.0f) return;
  // Counted in vertices, not floats: with two quads stored, 96 floats / 8 gives 12.
  const GLsizei first = static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex);
  // Only the last batch may grow, since joining an earlier one would change the blending order:
  // textures A, A, B, A under one clip make three batches.
  if (batches_.empty() || batches_.back().texture != texture ||
      batches_.back().scissor != scissor) {
    batches_.push_back({texture, scissor, first, 0});
  }
  const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
  // Screen y runs down, v runs up: the top edge samples v1.
  const float corners[6][4] = {{x0, y0, uv.x, uv.w}, {x0, y1, uv.x, uv.y}, {x1, y1, uv.z, uv.y},
                               {x0, y0, uv.x, uv.w}, {x1, y1, uv.z, uv.y}, {x1, y0, uv.z, uv.w}};
  for (const auto& c : corners) {
    vertices_.insert(vertices_.end(), {c[0], c[1], c[2], c[3], color.r, color.g, color.b, color.a});
  }
  batches_.back().count += 6;
}

void GLUiPass::AddText(const UiText& text, const Viewport& viewport, const glm::ivec4& scissor,
                       GLTextCache& cache, uint64_t frame) {
  if (text.text.empty() || text.fontSize <= 0.0f) return;
  const float scale = viewport.Scale();
  GLTextCache::Key key;
  key.text = text.text;
  // Rasterising at the final pixel size avoids stretching: size 20 at scale 1.5 becomes 30. The
  // lower bounds of 1 on wrap and outline below matter because 0 there means none.
  key.pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * scale)));
  key.wrapWidth =
      text.wrap ? std::max(1, static_cast<int>(std::lround(text.rect.width * scale))) : 0;
  key.outline =
      text.outline ? std::max(1, static_cast<int>(std::lround(text.outlineWidth * scale))) : 0;
  key.align = static_cast<int>(text.align);
  key.mono = text.face == UiFontFace::Mono;
  const GLTextCache::GpuText* raster = cache.Get(key, frame);
  if (raster == nullptr) return;

  // Back to reference pixels: a raster 300 wide at scale 1.5 covers 200.
  const float w = static_cast<float>(raster->width) / scale;
  const float h = static_cast<float>(raster->height) / scale;
  float x = text.rect.x, y = text.rect.y;
  if (text.align == UiTextAlign::Center) x += (text.rect.width - w) * 0.5f;
  if (text.align == UiTextAlign::Right) x += text.rect.width - w;
  if (text.verticalAlign == UiTextVerticalAlign::Middle) y += (text.rect.height - h) * 0.5f;
  if (text.verticalAlign == UiTextVerticalAlign::Bottom) y += text.rect.height - h;
  // Whole drawable pixels keep the glyphs sharp.
  x = std::round(x * scale) / scale;
  // At scale 1.5 a y of 10.3 is 15.45 pixels, which rounds to 15 and gives 10.
  y = std::round(y * scale) / scale;
  const glm::vec4 fullUv(0.0f, 0.0f, 1.0f, 1.0f);
  // The outline goes first so the fill blends on top. Its raster has key.outline extra pixels on
  // each side, so it starts that much further left and up to line the glyphs up.
  if (raster->outline != 0) {
    const float o = static_cast<float>(key.outline) / scale;
    AddQuad(raster->outline, scissor,
            {x - o, y - o, static_cast<float>(raster->outlineWidth) / scale,
             static_cast<float>(raster->outlineHeight) / scale},
            fullUv, text.outlineColor);
  }
  AddQuad(raster->fill, scissor, {x, y, w, h}, fullUv, text.color);
}

int GLUiPass::Draw(const UiDrawList& commands, const Viewport& viewport, int targetHeight,
                   GLTextureCache& textures, GLTextCache& text, uint64_t frame) {
  vertices_.clear();
  batches_.clear();
  const float scale = viewport.Scale();
  // Clip rectangles in GL framebuffer pixels, always inside the viewport.
  const glm::ivec4 full(viewport.x, targetHeight - viewport.y - viewport.height, viewport.width,
                        viewport.height);
  // Clips the rectangle to the viewport in top-down pixels, then flips it, as glScissor counts
  // from the bottom. With a viewport at 0, 0 and a target 1080 high, a clip from y 100 to 300 at
  // scale 1.5 spans 150 to 450, so its GL y is 630 and its height 300. A clip wholly outside ends
  // with size 0, and the draw loop skips its batch.
  auto scissorFor = [&](const std::optional<UiRect>& clip) {
    if (!clip) return full;
    const float left =
        std::max(static_cast<float>(viewport.x) + clip->x * scale, static_cast<float>(viewport.x));
    const float top =
        std::max(static_cast<float>(viewport.y) + clip->y * scale, static_cast<float>(viewport.y));
    const float right = std::min(static_cast<float>(viewport.x) + (clip->x + clip->width) * scale,
                                 static_cast<float>(viewport.x + viewport.width));
    const float bottom = std::min(static_cast<float>(viewport.y) + (clip->y + clip->height) * scale,
                                  static_cast<float>(viewport.y + viewport.height));
    const int x0 = static_cast<int>(std::lround(left)), y0 = static_cast<int>(std::lround(top));
    const int x1 = static_cast<int>(std::lround(right)), y1 = static_cast<int>(std::lround(bottom));
    return glm::ivec4(x0, targetHeight - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
  };
  commands.ForEach(
      [&](const UiQuad& quad) {
        const auto [rect, uv] = quad.Filled();
        AddQuad(textures.Get(quad.texture), scissorFor(quad.clip), rect, uv, quad.color);
      },
      [&](const UiText& run) { AddText(run, viewport, scissorFor(run.clip), text, frame); });
  if (batches_.empty()) return 0;

  shader_->Use();
  // Bottom is the reference height and top is 0, so y runs down the screen as in the draw list.
  const glm::mat4 projection = glm::orthoRH_NO(0.0f, Viewport::kReferenceWidth,
                                               Viewport::kReferenceHeight, 0.0f, -1.0f, 1.0f);
  glUniformMatrix4fv(projection_, 1, GL_FALSE, glm::value_ptr(projection));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
               vertices_.data(), GL_STREAM_DRAW);
  glViewport(full.x, full.y, full.z, full.w);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour blends by source alpha, while the target keeps its own alpha.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glEnable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  int drawCalls = 0;
  for (const Batch& batch : batches_) {
    if (batch.scissor.z <= 0 || batch.scissor.w <= 0) continue;
    glScissor(batch.scissor.x, batch.scissor.y, batch.scissor.z, batch.scissor.w);
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++drawCalls;
  }
  // Depth testing and culling stay off and the viewport stays changed, so a later pass has to set
  // what it needs.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  return drawCalls;
}

}  // namespace rb
