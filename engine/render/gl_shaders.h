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

extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;
extern const char* const kLineVertexShader;
extern const char* const kLineFragmentShader;

}  // namespace korvel
