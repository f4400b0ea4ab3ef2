// GLSL sources of the OpenGL renderer. The bodies are written once for both dialects: OpenGL
// 3.3 core and OpenGL ES 3.0 differ only in the header put in front of them.
#pragma once

#include <string>

namespace korvel {

enum class GlDialect { Core33, Es30 };

// "#version 330 core" or "#version 300 es" with default precisions.
std::string GlslHeader(GlDialect dialect);

inline constexpr int kMaxDirectionalLights = 4;
inline constexpr int kMaxPointLights = 8;

// What one compiled mesh shader does: the fog mode (0 off, 1 exponential squared,
// 2 exponential, 3 linear), how many lights it adds up, whether it samples the texture (an
// untextured draw would sample white) and whether it skips lighting.
struct MeshShaderVariant {
    int fogMode = 0;
    int directionalCount = 0;
    int pointCount = 0;
    bool textured = false;
    bool unlit = false;
    bool shadowed = false;  // the first directional light is shadowed by the shadow map

    // A small number unique to the variant, for keying a table of programs.
    int Key() const {
        return ((((fogMode * 5 + directionalCount) * 9 + pointCount) * 2 + textured) * 2 + unlit) *
                   2 +
               shadowed;
    }
};

// The #define lines that select a variant; they go between the header and the body.
std::string MeshShaderDefines(const MeshShaderVariant& variant);

extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;
extern const char* const kShadowVertexShader;
extern const char* const kShadowFragmentShader;
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;
extern const char* const kLineVertexShader;
extern const char* const kLineFragmentShader;

}  // namespace korvel
