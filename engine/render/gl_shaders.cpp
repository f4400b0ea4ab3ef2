#include "engine/render/gl_shaders.h"

namespace korvel {

std::string GlslHeader(GlDialect dialect) {
    if (dialect == GlDialect::Es30)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 330 core\n";
}

const char* const kMeshVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

std::string MeshShaderDefines(const MeshShaderVariant& v) {
    return "#define FOG_MODE " + std::to_string(v.fogMode) + "\n#define DIRECTIONAL_COUNT " +
           std::to_string(v.directionalCount) + "\n#define POINT_COUNT " +
           std::to_string(v.pointCount) + "\n#define TEXTURED " + (v.textured ? "1" : "0") +
           "\n#define UNLIT " + (v.unlit ? "1" : "0") + "\n";
}

// Lighting: ambient plus Lambert terms of the directional and point lights; point lights fade
// with (1 - d / range)^2. Fog by distance from the eye (see FogMode). The counts, the fog mode
// and whether to sample the texture are compiled in (see MeshShaderVariant): a software
// rasteriser runs every side of a branch, so what a draw does not need must not be there.
const char* const kMeshFragmentShader = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uAmbient;
uniform vec3 uDirectionalDirection[4];
uniform vec3 uDirectionalColor[4];
uniform vec3 uPointPosition[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
uniform vec3 uEyePosition;
uniform vec4 uFogColor;
uniform float uFogDensity;
uniform float uFogStart;
uniform float uFogEnd;
out vec4 fragColor;
void main() {
#if TEXTURED
    vec4 base = uColor * texture(uTexture, vUv);
#else
    vec4 base = uColor;
#endif
    vec3 lit = base.rgb;
#if !UNLIT
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < DIRECTIONAL_COUNT; ++i)
        light += uDirectionalColor[i] * max(dot(n, -uDirectionalDirection[i]), 0.0);
    for (int i = 0; i < POINT_COUNT; ++i) {
        vec3 toLight = uPointPosition[i] - vWorldPosition;
        float d = length(toLight);
        float fade = clamp(1.0 - d / max(uPointRange[i], 1e-4), 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, toLight / max(d, 1e-4)), 0.0) * fade * fade;
    }
    lit *= light;
#endif
#if FOG_MODE != 0
    float d = distance(vWorldPosition, uEyePosition);
#if FOG_MODE == 1
    float x = uFogDensity * d;
    float keep = exp(-x * x);
#elif FOG_MODE == 2
    float keep = exp(-uFogDensity * d);
#else
    float keep = (uFogEnd - d) / max(uFogEnd - uFogStart, 1e-4);
#endif
    lit = mix(uFogColor.rgb, lit, clamp(keep, 0.0, 1.0));
#endif
    fragColor = vec4(lit, base.a);
}
)";

const char* const kLineVertexShader = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * vec4(aPosition, 1.0); }
)";

const char* const kLineFragmentShader = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

}  // namespace korvel
