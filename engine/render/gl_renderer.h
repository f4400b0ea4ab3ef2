// The OpenGL renderer: draws a RenderFrame with a lit, textured, fogged mesh shader (one
// program per combination of fog mode, light counts and texturing in use) and a line shader.
// Needs a current OpenGL 3.3 core (or ES 3.0) context, made by the window; entry points come
// from libepoxy. Meshes and textures are uploaded once per version; static items
// are drawn as merged batches; each camera culls by bounds. Front faces are the clockwise
// side (our frame is left-handed and so is clip space, so nothing is mirrored).
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/gl_shaders.h"
#include "engine/render/mesh_tracker.h"
#include "engine/render/render_plan.h"
#include "engine/render/renderer.h"
#include "engine/render/static_batcher.h"

namespace korvel {

class GlRenderer final : public Renderer {
  public:
    // Compiles the shaders; null (with the reason in the log) when they do not build.
    static std::unique_ptr<GlRenderer> Create(GlDialect dialect = GlDialect::Core33);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Render(const RenderFrame& frame) override;
    Image Capture() override;
    const RenderStats& lastStats() const override { return stats_; }
    std::uint64_t framesRendered() const override { return frames_; }
    void ForgetMesh(const Mesh* mesh) override;
    void ForgetTexture(const Texture* texture) override;

    // The GL texture name for a texture, uploading it when new or changed (the GUI draws
    // overlay sprites with it); 0 for null.
    unsigned TextureName(const Texture* texture);

  private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };
    struct GpuTexture {
        unsigned name = 0;
        std::uint32_t version = 0;
    };
    struct Program;

    explicit GlRenderer(GlDialect dialect);
    bool Build();
    void Upload(GpuMesh& gpu, const Mesh& mesh);
    static void Release(GpuMesh& gpu);
    void DrawPass(const RenderFrame& frame, const CameraPass& pass);
    Program& MeshProgram(const MeshShaderVariant& variant);
    void SetPassUniforms(Program& p);
    void DrawMesh(const GpuMesh& gpu, const DrawMaterial& material, const Matrix4& world);
    void DrawLines(const LineBatch& lines);
    // The shadow map of shadow_ (its depth texture made or resized as needed).
    void DrawShadowMap(const RenderFrame& frame);
    void DrawSky(const RenderFrame& frame, const CameraPass& pass);

    GlDialect dialect_;
    std::unique_ptr<Program> line_;
    std::unique_ptr<Program> shadowProgram_, sky_;
    ShadowPass shadow_;  // this frame's
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;
    unsigned emptyVao_ = 0;  // the sky's triangle has no vertex data
    std::unordered_map<int, std::unique_ptr<Program>> meshPrograms_;  // by MeshShaderVariant::Key
    // The camera pass being drawn: its uniforms go to each mesh program on first use.
    const RenderFrame* frame_ = nullptr;
    const CameraPass* pass_ = nullptr;
    std::uint64_t passSerial_ = 0;
    MeshShaderVariant passVariant_;
    Program* current_ = nullptr;
    unsigned whiteTexture_ = 0;
    unsigned lineVao_ = 0, lineVbo_ = 0;
    MeshTracker tracker_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    StaticBatcher batcher_;
    std::vector<GpuMesh> batches_;  // one per batcher_.batches(), same order
    std::vector<std::uint64_t> batchRevisions_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    RenderStats stats_;
    std::uint64_t frames_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace korvel
