/*
 * Draws a RenderFrame with OpenGL and keeps the GPU copies of meshes, static batches and textures
 * between frames. Render brings the buffers up to date, draws the shadow map if one is planned,
 * then runs DrawPass for each camera in order. DrawMesh picks a shader variant and has
 * SetPassUniforms fill it the first time a pass uses it. The passes share cached state: pass_ and
 * frame_ point at the current work, current_ names the bound program and passSerial_ tells stale
 * uniforms from fresh ones. A GL context must be current from Create until destruction has
 * finished.
 */
#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace korvel {

// Owns one GL program and deletes it with itself. An id of 0 means the build failed, and DrawMesh
// skips such a program.
struct GlRenderer::Program {
    GLuint id = 0;
    std::uint64_t pass = 0;  // the camera pass whose uniforms it holds (0: none)
    std::unordered_map<std::string, GLint> locations;

    ~Program() {
        if (id) glDeleteProgram(id);
    }
    GLint operator[](const std::string& name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        // Names the program does not use give -1, which is cached too. GL ignores uniform calls on
        // -1, so SetPassUniforms can set its whole list on any variant.
        GLint loc = glGetUniformLocation(id, name.c_str());
        locations.emplace(name, loc);
        return loc;
    }
};

namespace {

// Returns a shader the caller must delete, or 0 after logging the driver's message; `what` only
// labels that message.
GLuint Compile(GLenum type, const std::string& source, const char* what) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("renderer: the ") + what + " shader does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(GlDialect dialect, const char* vertex, const char* fragment, const char* what,
            const std::string& defines = "") {
    // The header comes first because GLSL accepts a #version line only ahead of other code, and
    // the defines must stand before the source that tests them.
    std::string header = GlslHeader(dialect) + defines;
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, what);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, what);
    // Both stages are compiled before this check, so errors in both are logged in one run.
    // Whichever one did compile is deleted here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion; GL keeps them until the program itself goes,
    // so Link has just the program to hand back.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("renderer: the ") + what + " shaders do not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void SetMatrix3(GLint loc, const Matrix4& m) {
    // Takes the upper left 3x3 of a column-major 4x4 matrix: three entries from each of the first
    // three columns, leaving out indices 3, 7 and 11 and the translation.
    float n[9] = {m.m[0], m.m[1], m.m[2], m.m[4], m.m[5], m.m[6], m.m[8], m.m[9], m.m[10]};
    glUniformMatrix3fv(loc, 1, GL_FALSE, n);
}

bool Mirrors(const Matrix4& m) {
    Vector3 c0{m.m[0], m.m[1], m.m[2]}, c1{m.m[4], m.m[5], m.m[6]}, c2{m.m[8], m.m[9], m.m[10]};
    // The triple product is the determinant of the 3x3 part. Scale (-1, 1, 1) gives -1 and
    // mirrors; (-1, -1, 1) gives 1 and is just a rotation.
    return Dot(Cross(c0, c1), c2) < 0;
}

// The code becomes part of the shader variant, so fog modes are separate programs. 0 stands for no
// fog and is also the answer for a mode outside the enum.
int FogModeCode(const FogDesc& fog) {
    if (!fog.enabled) return 0;
    switch (fog.mode) {
        case FogMode::ExponentialSquared:
            return 1;
        case FogMode::Exponential:
            return 2;
        case FogMode::Linear:
            return 3;
    }
    return 0;
}

// The pixel rectangle a camera's viewport covers, rounded as the viewport is set.
struct PixelBox {
    GLint x, y;
    GLsizei w, h;
};
PixelBox ViewportPixels(const Rect& r) {
    GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    // Edges are rounded and the size is their difference, so neighbouring viewports meet without a
    // gap. Thirds of 1280 have edges at 426.67 and 853.33: the first box is 0 to 427, the second
    // starts at 427 and is 853 - 427 = 426 wide.
    return {x, y, static_cast<GLsizei>(std::lround(r.xMax())) - x,
            static_cast<GLsizei>(std::lround(r.yMax())) - y};
}

// Tests the same rounded box that DrawPass will clear. DepthOnly and Nothing leave old colour
// behind, so they do not count however large the viewport is.
bool ClearsWholeScreen(const CameraDesc& camera, int width, int height) {
    if (camera.clear != ClearMode::Color) return false;
    PixelBox b = ViewportPixels(camera.View(width, height).pixelRect);
    return b.x <= 0 && b.y <= 0 && b.x + b.w >= width && b.y + b.h >= height;
}

}  // namespace

GlRenderer::GlRenderer(GlDialect dialect) : dialect_(dialect) {}

GlRenderer::Program& GlRenderer::MeshProgram(const MeshShaderVariant& variant) {
    // A reference into the map: a new key yields an empty pointer, which is filled in place below.
    // Failed builds stay in the map with id 0, so they are not compiled again on each draw.
    std::unique_ptr<Program>& p = meshPrograms_[variant.Key()];
    if (!p) {  // built once; a variant that fails stays empty and its draws are skipped
        p = std::make_unique<Program>();
        p->id = Link(dialect_, kMeshVertexShader, kMeshFragmentShader, "mesh",
                     MeshShaderDefines(variant));
    }
    return *p;
}

// Returns null when a required shader does not build; the destructor then releases whatever Build
// had already made.
std::unique_ptr<GlRenderer> GlRenderer::Create(GlDialect dialect) {
    std::unique_ptr<GlRenderer> r(new GlRenderer(dialect));
    if (!r->Build()) return nullptr;
    Log::Info(std::string("renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
              ", OpenGL " + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return r;
}

bool GlRenderer::Build() {
    line_ = std::make_unique<Program>();
    line_->id = Link(dialect_, kLineVertexShader, kLineFragmentShader, "line");
    // The variant with every feature on, so a shader that does not build is found here.
    MeshShaderVariant all{1, kMaxDirectionalLights, kMaxPointLights, true, false};
    if (!line_->id || !MeshProgram(all).id) return false;
    MeshShaderVariant shadowed = all;
    // The shadowed form is a separate program, so it is built here as well; otherwise its errors
    // would surface only at the first shadowed draw.
    shadowed.shadowed = true;
    shadowProgram_ = std::make_unique<Program>();
    shadowProgram_->id = Link(dialect_, kShadowVertexShader, kShadowFragmentShader, "shadow");
    sky_ = std::make_unique<Program>();
    sky_->id = Link(dialect_, kSkyVertexShader, kSkyFragmentShader, "sky");
    if (!shadowProgram_->id || !sky_->id || !MeshProgram(shadowed).id) return false;
    // Core profile GL refuses to draw without a bound vertex array, even when no attributes are
    // read. DrawSky binds this one.
    glGenVertexArrays(1, &emptyVao_);

    // Stands in for a missing or invalid image. DrawMesh also compares against its name to choose
    // the untextured variant.
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const unsigned char white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; this texture has a single level and would be
    // incomplete with it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    // The pointer call records lineVbo_ in the vertex array, so DrawLines only has to refill the
    // buffer. Positions are tightly packed, one Vector3 per vertex.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    glBindVertexArray(0);
    return true;
}

// Frees the raw GL names. The Program members delete theirs afterwards, as the members are
// destroyed, so the context must outlive this body.
GlRenderer::~GlRenderer() {
    for (auto& [mesh, gpu] : meshes_) Release(gpu);
    for (auto& gpu : batches_) Release(gpu);
    for (auto& [texture, gpu] : textures_) glDeleteTextures(1, &gpu.name);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    if (lineVbo_) glDeleteBuffers(1, &lineVbo_);
    if (lineVao_) glDeleteVertexArrays(1, &lineVao_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

void GlRenderer::Release(GpuMesh& gpu) {
    if (gpu.ebo) glDeleteBuffers(1, &gpu.ebo);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    // Zeroed names make a second Release harmless and tell Upload to create new objects.
    gpu = {};
}

// Fills the buffers from the mesh, creating them on first use and reusing the names later, so a
// changed mesh keeps its vertex array.
void GlRenderer::Upload(GpuMesh& gpu, const Mesh& source) {
    const Mesh* mesh = &source;
    Mesh withNormals;
    // A normal count that does not match the vertices means there are no usable normals. They are
    // computed on a copy, because the source belongs to the caller and is const.
    if (source.normals.size() != source.vertices.size()) {
        withNormals = source;
        withNormals.RecalculateNormals();
        mesh = &withNormals;
    }
    std::vector<float> data;
    data.reserve(mesh->vertices.size() * 8);
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        const Vector3& p = mesh->vertices[i];
        const Vector3& n = mesh->normals[i];
        Vector2 uv = mesh->uv.empty() ? Vector2{} : mesh->uv[i];
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    std::vector<GLuint> indices(mesh->triangles.begin(), mesh->triangles.end());
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is stored in the bound vertex array, so this must happen while
    // gpu.vao is bound; DrawMesh then needs to bind only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    // Eight floats are 32 bytes per vertex: position at byte 0, normal at 12, uv at 24. The order
    // must match the insertion above and the attribute numbers 0, 1 and 2.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(indices.size());
    ++stats_.meshUploads;
}

// Returns the GL name for a texture, uploading it when it is new or its version has moved on. An
// upload leaves it bound on the active unit, a cache hit binds nothing, so callers bind the result
// themselves.
unsigned GlRenderer::TextureName(const Texture* texture) {
    if (!texture) return 0;
    if (!texture->image.IsValid()) return whiteTexture_;
    // One lookup both finds and inserts. A new entry has no GL name yet, and `added` forces the
    // upload even if its default version happens to match.
    auto [it, added] = textures_.try_emplace(texture);
    GpuTexture& gpu = it->second;
    if (!added && gpu.version == texture->version) return gpu.name;
    if (!gpu.name) glGenTextures(1, &gpu.name);
    gpu.version = texture->version;
    const Image& img = texture->image;
    // Image rows run top to bottom; GL's first row is the bottom one (uv origin bottom left).
    std::vector<std::uint8_t> flipped(img.rgba.size());
    std::size_t row = static_cast<std::size_t>(img.width) * 4;
    // With height 4, GL row 0 is copied from image row 3 and row 3 from image row 0.
    for (int y = 0; y < img.height; ++y)
        std::copy_n(&img.rgba[static_cast<std::size_t>(img.height - 1 - y) * row], row,
                    &flipped[static_cast<std::size_t>(y) * row]);
    glBindTexture(GL_TEXTURE_2D, gpu.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    GLint mag = texture->smooth ? GL_LINEAR : GL_NEAREST;
    // Smooth textures blend between mip levels when seen from afar; the others read the full-size
    // level with hard pixel edges.
    GLint min = texture->smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    ++stats_.textureUploads;
    return gpu.name;
}

void GlRenderer::ForgetMesh(const Mesh* mesh) {
    // The cache is keyed by address, so an entry left behind would be found again by a later mesh
    // allocated at the same place. The tracker and batcher are told as well, since both follow
    // meshes too.
    tracker_.Forget(mesh);
    auto it = meshes_.find(mesh);
    if (it != meshes_.end()) {
        Release(it->second);
        meshes_.erase(it);
    }
    batcher_.Forget(mesh);
}

void GlRenderer::ForgetTexture(const Texture* texture) {
    // A new texture at the same address with the same version number would otherwise be drawn with
    // the old image.
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    glDeleteTextures(1, &it->second.name);
    textures_.erase(it);
}

// Buffers are brought up to date before any drawing, because the shadow map and the camera passes
// both read batches_ and meshes_. The shadow comes before the cameras, which sample its map.
void GlRenderer::Render(const RenderFrame& frame) {
    ++frames_;
    stats_ = {};
    // At least one pixel each way, so an empty screen still gives a usable viewport. Capture reads
    // these sizes later.
    width_ = std::max(1, frame.screenWidth);
    height_ = std::max(1, frame.screenHeight);

    if (batcher_.Update(frame)) {
        // Batches that survived the regroup keep their buffers; new ones are uploaded.
        std::vector<GpuMesh> kept(batcher_.batches().size());
        // Maps a batch's revision to its old index. If the old revisions are 5, 7 and the new ones
        // 7, 9, then 7 keeps its buffers, 9 is uploaded and 5 is released.
        std::unordered_map<std::uint64_t, std::size_t> at;
        for (std::size_t i = 0; i < batchRevisions_.size(); ++i) at[batchRevisions_[i]] = i;
        std::vector<std::uint64_t> revisions;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const StaticBatch& b = batcher_.batches()[i];
            revisions.push_back(b.revision);
            if (auto it = at.find(b.revision); it != at.end()) {
                kept[i] = batches_[it->second];
                // The names now belong to `kept`. Blanking the old slot stops the release loop
                // below from deleting buffers that are still in use.
                batches_[it->second] = {};
            } else {
                Upload(kept[i], b.mesh);
            }
        }
        for (auto& gpu : batches_) Release(gpu);
        batches_ = std::move(kept);
        // Stays parallel to batches_: entry i is the revision of the mesh held in buffer i, which
        // the next regroup relies on.
        batchRevisions_ = std::move(revisions);
    }
    stats_.staticBatches = static_cast<int>(batches_.size());
    for (const DrawItem& item : frame.items) {
        if (item.isStatic) continue;
        if (tracker_.Touch(item.mesh, frames_)) Upload(meshes_[item.mesh], *item.mesh);
    }
    // Meshes nobody drew for a minute or so are let go, in case an owner forgot ForgetMesh.
    if (frames_ % 600 == 0)
        tracker_.DropUnused(frames_, 3600, [&](const Mesh* m) {
            // Only the GL side is released here; the pointer serves as a key and is not followed,
            // as its owner may have freed the mesh.
            auto it = meshes_.find(m);
            if (it != meshes_.end()) {
                Release(it->second);
                meshes_.erase(it);
            }
        });

    std::vector<int> order = CameraOrder(frame);
    // Stored in a member because DrawPass and SetPassUniforms read the plan later in the frame.
    shadow_ = PlanShadow(frame, ShadowCamera(frame, order), batcher_, tracker_, stats_);
    if (shadow_.active) DrawShadowMap(frame);

    // Scissor, depth mask and colour mask all limit glClear, so they are reset before the screen
    // is cleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width_, height_);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (dialect_ == GlDialect::Es30)
        glClearDepthf(1);  // ES has only the float form
    else
        glClearDepth(1);
    // What no camera clears shows black; when the first camera clears all of the screen
    // anyway, a second full-screen clear would only cost the rasteriser time.
    if (order.empty() || !ClearsWholeScreen(frame.cameras[order[0]], width_, height_)) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Later cameras draw over earlier ones, so the order is what puts an overlay camera on top.
    for (int camera : order) DrawPass(frame, PlanCamera(frame, camera, batcher_, tracker_, stats_));
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width_, height_);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Draws one camera: clear, opaque, sky, transparent, lines. That order lets the sky skip covered
// pixels and lets blended surfaces mix with what is already behind them.
void GlRenderer::DrawPass(const RenderFrame& frame, const CameraPass& pass) {
    const CameraDesc& camera = frame.cameras[pass.camera];
    auto [x, y, w, h] = ViewportPixels(pass.view.pixelRect);
    // A viewport can round down to nothing; glViewport and glScissor also reject negative sizes.
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // glClear ignores the viewport, so without the scissor a small camera would wipe the whole
    // screen.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    if (camera.clear == ClearMode::Color) {
        const Color& c = camera.clearColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clear == ClearMode::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front faces wind clockwise here. DrawMesh flips this for mirrored objects and sets it back.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    // A new number makes the uniforms of all programs stale at once; each program is refilled when
    // this pass first draws with it.
    ++passSerial_;
    pass_ = &pass;
    frame_ = &frame;
    // The lights the shader adds up, counted as SetPassUniforms fills them in.
    passVariant_ = {
        FogModeCode(frame.fog),
        std::min(static_cast<int>(pass.directionalLights.size()), kMaxDirectionalLights),
        std::min(static_cast<int>(pass.pointLights.size()), kMaxPointLights), false, false};
    // The sun's shadow, when the map was drawn from the pass's first directional light.
    passVariant_.shadowed = shadow_.active && !pass.directionalLights.empty() &&
                            pass.directionalLights.front() == shadow_.light;
    // Forgets the bound program, since the shadow pass and Render call glUseProgram directly. The
    // first mesh then binds its own.
    current_ = nullptr;
    if (passVariant_.shadowed) {
        // The map sits on unit 1 for the whole pass. Unit 0 is made active again below, because
        // TextureName and DrawMesh bind to the active unit.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    }
    glActiveTexture(GL_TEXTURE0);

    // Batches are drawn with no transform of their own, so their vertices must already be in world
    // space.
    const Matrix4 identity;
    for (int b : pass.opaqueBatches)
        DrawMesh(batches_[b], batcher_.batches()[b].material, identity);
    for (int i : pass.opaqueItems) {
        const DrawItem& item = frame.items[i];
        DrawMesh(meshes_[item.mesh], item.material, item.world);
    }
    // The sky after what is opaque: its pixels are shaded only where nothing stands.
    if (pass.sky) DrawSky(frame, pass);
    if (!pass.transparentBatches.empty() || !pass.transparentItems.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are tested against depth but do not write it, so one does not hide
        // another drawn after it. Restoring the mask matters for later clears and opaque draws.
        glDepthMask(GL_FALSE);
        for (int b : pass.transparentBatches)
            DrawMesh(batches_[b], batcher_.batches()[b].material, identity);
        for (int i : pass.transparentItems) {
            const DrawItem& item = frame.items[i];
            DrawMesh(meshes_[item.mesh], item.material, item.world);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    if (!pass.lines.empty()) {
        // The line program and its matrix are set once for all batches; DrawLines changes just the
        // colour and the vertices. current_ is kept in step with the direct glUseProgram call.
        current_ = line_.get();
        glUseProgram(line_->id);
        glUniformMatrix4fv((*line_)["uViewProjection"], 1, GL_FALSE, pass.viewProjection.m);
        glDisable(GL_CULL_FACE);
        for (int l : pass.lines) DrawLines(frame.lines[l]);
    }
    // Both pointers are borrowed from the caller and are valid only during this call.
    pass_ = nullptr;
    frame_ = nullptr;
}

// Fills in what stays the same for a whole pass. The program must already be bound, as glUniform
// writes to the bound one, and pass_ and frame_ must be set.
void GlRenderer::SetPassUniforms(Program& p) {
    const RenderFrame& frame = *frame_;
    const CameraPass& pass = *pass_;
    glUniformMatrix4fv(p["uViewProjection"], 1, GL_FALSE, pass.viewProjection.m);
    glUniform3f(p["uEyePosition"], pass.view.position.x, pass.view.position.y,
                pass.view.position.z);
    glUniform3f(p["uAmbient"], frame.ambient.r, frame.ambient.g, frame.ambient.b);
    glUniform1i(p["uTexture"], 0);
    glUniform4f(p["uFogColor"], frame.fog.color.r, frame.fog.color.g, frame.fog.color.b,
                frame.fog.color.a);
    glUniform1f(p["uFogDensity"], frame.fog.density);
    glUniform1f(p["uFogStart"], frame.fog.start);
    glUniform1f(p["uFogEnd"], frame.fog.end);
    // Intensity is multiplied in here, so the shader receives a single colour per light that may
    // exceed 1.
    auto colorOf = [](const LightDesc& l) {
        return Vector3{l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity};
    };
    // The count was capped in DrawPass, so k stays within the shader's arrays. Each element has
    // its own name, such as "uDirectionalColor[0]".
    for (int k = 0; k < passVariant_.directionalCount; ++k) {
        const LightDesc& l = frame.lights[static_cast<std::size_t>(pass.directionalLights[k])];
        std::string i = "[" + std::to_string(k) + "]";
        Vector3 d = l.direction.Normalized(), c = colorOf(l);
        glUniform3f(p["uDirectionalDirection" + i], d.x, d.y, d.z);
        glUniform3f(p["uDirectionalColor" + i], c.x, c.y, c.z);
    }
    for (int k = 0; k < passVariant_.pointCount; ++k) {
        const LightDesc& l = frame.lights[static_cast<std::size_t>(pass.pointLights[k])];
        std::string i = "[" + std::to_string(k) + "]";
        Vector3 c = colorOf(l);
        glUniform3f(p["uPointPosition" + i], l.position.x, l.position.y, l.position.z);
        glUniform3f(p["uPointColor" + i], c.x, c.y, c.z);
        glUniform1f(p["uPointRange" + i], l.range);
    }
    if (shadow_.active) {
        // Clip space of the map to its [0, 1] texture space.
        Matrix4 toTexture = Matrix4::TRS({0.5f, 0.5f, 0.5f}, {}, {0.5f, 0.5f, 0.5f});
        // Read from right to left: world to the light's clip space, then scaled and shifted, so
        // that clip -1 becomes 0 and clip 1 becomes 1.
        Matrix4 shadowMatrix = toTexture * shadow_.lightViewProjection;
        glUniformMatrix4fv(p["uShadowMatrix"], 1, GL_FALSE, shadowMatrix.m);
        glUniform1i(p["uShadowMap"], 1);
        // The width of one map texel in texture space: 1/2048 for a map of 2048.
        glUniform1f(p["uShadowTexel"], 1.0f / static_cast<float>(std::max(shadowSize_, 1)));
        // One and a half texels in world units, so the offset grows with coarser maps, whose
        // texels cover more ground.
        glUniform1f(p["uShadowNormalOffset"], shadow_.texelWorld * 1.5f);
        glUniform1f(p["uShadowStrength"], std::clamp(frame.shadows.strength, 0.0f, 1.0f));
    }
    // Marks the uniforms as current, so further meshes drawn with this program in the pass skip
    // the whole block.
    p.pass = passSerial_;
}

// Draws one mesh with the cheapest variant that fits its material. State is changed only where it
// differs from the last draw, except for the values that belong to the object itself.
void GlRenderer::DrawMesh(const GpuMesh& gpu, const DrawMaterial& material, const Matrix4& world) {
    // Looking up a mesh that was not uploaded creates an empty entry in meshes_; it ends here with
    // nothing drawn.
    if (!gpu.vao || gpu.indexCount == 0) return;
    unsigned texture = material.texture ? TextureName(material.texture) : whiteTexture_;
    MeshShaderVariant variant = passVariant_;
    variant.textured = texture != whiteTexture_;
    variant.unlit = material.unlit;
    // Unlit materials need no lights or shadow. Clearing these fields gives them the same variant
    // key whatever the pass is lit by, so fewer programs are built; fog still applies.
    if (variant.unlit) variant.directionalCount = variant.pointCount = 0, variant.shadowed = false;
    Program& p = MeshProgram(variant);
    if (!p.id) return;
    if (current_ != &p) {
        glUseProgram(p.id);
        current_ = &p;
    }
    // Must follow glUseProgram above, or the values would go into the program bound before.
    if (p.pass != passSerial_) SetPassUniforms(p);
    glUniformMatrix4fv(p["uModel"], 1, GL_FALSE, world.m);
    // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1, 1)
    // multiplies normals by (0.5, 1, 1).
    SetMatrix3(p["uNormalMatrix"], world.Inverse().Transpose());
    glUniform4f(p["uColor"], material.color.r, material.color.g, material.color.b,
                material.color.a);
    glBindTexture(GL_TEXTURE_2D, texture);
    bool mirrored = Mirrors(world);
    // Mirroring reverses the winding of the triangles; without the switch, culling would remove
    // the outer faces and show the inner ones.
    if (mirrored) glFrontFace(GL_CCW);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    if (mirrored) glFrontFace(GL_CW);
}

// Renders depth alone, as seen from the light, into a texture that the camera passes sample. The
// target is rebuilt only when the clamped resolution changes.
void GlRenderer::DrawShadowMap(const RenderFrame& frame) {
    const int size = std::clamp(frame.shadows.resolution, 16, 4096);
    if (!shadowFbo_ || size != shadowSize_) {
        if (!shadowTexture_) glGenTextures(1, &shadowTexture_);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Turns a lookup into a depth comparison: the result says how far the reference passes
        // against the stored depth, and linear filtering can soften the edge between neighbouring
        // texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_,
                               0);
        // The framebuffer has no colour attachment, so drawing to and reading from colour are both
        // switched off.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadowSize_ = size;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            shadow_.active = false;
            return;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both sides: thin things (roofs, road ribbons) cast from either face.
    glDisable(GL_CULL_FACE);
    // Pushes stored depth slightly away from the light, more on slopes, so lit surfaces do not
    // shadow themselves through rounding.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadowProgram_->id);
    glUniformMatrix4fv((*shadowProgram_)["uLightViewProjection"], 1, GL_FALSE,
                       shadow_.lightViewProjection.m);
    // Fetched once, outside the draw lambda, to spare a string lookup for each mesh.
    const GLint model = (*shadowProgram_)["uModel"];
    const Matrix4 identity;
    auto draw = [&](const GpuMesh& gpu, const Matrix4& world) {
        if (!gpu.vao || gpu.indexCount == 0) return;
        glUniformMatrix4fv(model, 1, GL_FALSE, world.m);
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    };
    for (int b : shadow_.batches) draw(batches_[static_cast<std::size_t>(b)], identity);
    for (int i : shadow_.items) {
        const DrawItem& item = frame.items[static_cast<std::size_t>(i)];
        draw(meshes_[item.mesh], item.world);
    }
    // Left on, the offset would also shift the depth of the camera passes.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Another program was bound behind the cache's back, so the cached one no longer holds.
    current_ = nullptr;
}

// Fills the background behind the opaque scene. It binds its program directly and clears current_,
// which makes the next DrawMesh bind its own again.
void GlRenderer::DrawSky(const RenderFrame& frame, const CameraPass& pass) {
    const SkyDesc& sky = frame.sky;
    glUseProgram(sky_->id);
    current_ = nullptr;
    Program& p = *sky_;
    // Leads from clip space back to the world, so a screen position can be turned into a viewing
    // direction.
    Matrix4 inverse = pass.viewProjection.Inverse();
    glUniformMatrix4fv(p["uInverseViewProjection"], 1, GL_FALSE, inverse.m);
    glUniform3f(p["uEyePosition"], pass.view.position.x, pass.view.position.y,
                pass.view.position.z);
    glUniform3f(p["uZenith"], sky.zenith.r, sky.zenith.g, sky.zenith.b);
    // With fog on the horizon is the fog's colour, so fogged distance melts into it.
    const Color horizon = frame.fog.enabled ? frame.fog.color : sky.horizon;
    glUniform3f(p["uHorizon"], horizon.r, horizon.g, horizon.b);
    glUniform3f(p["uGround"], sky.ground.r, sky.ground.g, sky.ground.b);
    // Used when the pass has no directional light: the direction is straight up and the sun's
    // colour is black.
    Vector3 toSun{0, 1, 0};
    Color sun = Color::Black();
    if (!pass.directionalLights.empty()) {
        const LightDesc& l = frame.lights[static_cast<std::size_t>(pass.directionalLights.front())];
        // The light's direction points from the sun to the scene; the sky needs the way back to
        // the sun.
        toSun = -l.direction.Normalized();
        sun = sky.sun;
    }
    glUniform3f(p["uSunColor"], sun.r, sun.g, sun.b);
    glUniform3f(p["uSunDirection"], toSun.x, toSun.y, toSun.z);
    // sunSize is the full angle in degrees, clamped and then halved to a radius: a size of 2 gives
    // cos(1 degree), about 0.99985. A cosine can be compared directly with a dot product of unit
    // vectors.
    glUniform1f(p["uSunCos"],
                std::cos(std::clamp(sky.sunSize, 0.05f, 20.0f) * 0.5f * 3.14159265f / 180));
    glUniform1f(p["uClouds"], std::clamp(sky.clouds, 0.0f, 1.0f));
    glUniform1f(p["uTime"], sky.time);
    // At the far plane (depth 1): drawn over the cleared depth only, behind everything.
    glEnable(GL_DEPTH_TEST);
    // Cleared depth is 1 and the sky lies at 1 as well, so a strict less-than test would reject
    // all of it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    // Three vertices without any buffer; the vertex shader has to place them from the vertex
    // index.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    // DrawPass goes on with meshes that rely on culling and depth writes, so both are turned on
    // again.
    glEnable(GL_CULL_FACE);
}

// Expects line_ to be bound with its matrix set, as DrawPass does.
void GlRenderer::DrawLines(const LineBatch& lines) {
    const Color& c = lines.material.color;
    glUniform4f((*line_)["uColor"], c.r, c.g, c.b, c.a);
    if (lines.depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    bool blend = c.a < 1;
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Two points make a segment; a leftover one is dropped, so 5 points draw 2 segments.
    std::size_t count = lines.segments.size() / 2 * 2;
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    // The buffer is replaced on each call, so all line batches can share it. The data is used
    // once, hence the stream hint.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vector3)),
                 lines.segments.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(count));
    if (blend) glDisable(GL_BLEND);
    // A batch without depth testing turned it off; the next batch or pass expects it on.
    glEnable(GL_DEPTH_TEST);
}

// Reads back the last rendered screen as an image with its top row first. It uses the bound read
// framebuffer, so it belongs after Render and before the buffers are swapped.
Image GlRenderer::Capture() {
    if (width_ <= 0 || height_ <= 0) return {};
    Image img;
    img.width = width_;
    img.height = height_;
    img.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    std::vector<std::uint8_t> raw(img.rgba.size());
    // Rows are packed with no padding, which the row arithmetic below relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    std::size_t row = static_cast<std::size_t>(width_) * 4;
    // GL returns the bottom row first, so rows are copied in reverse: with height 3, image row 0
    // comes from raw row 2.
    for (int y = 0; y < height_; ++y)
        std::copy_n(&raw[static_cast<std::size_t>(height_ - 1 - y) * row], row,
                    &img.rgba[static_cast<std::size_t>(y) * row]);
    // The screen is opaque whatever alpha blending left in the buffer.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

}  // namespace korvel
