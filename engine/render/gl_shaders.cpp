/*
 * Supplies the GLSL text for four programs: lit meshes, the shadow depth pass, the sky and lines.
 * A body compiles only with the GlslHeader text in front, and the mesh fragment body also needs
 * the MeshShaderDefines lines, because its #if tests and loop bounds read them. The shadow program
 * renders the depth that SunShadow in the mesh shader later compares against. Uniform names and
 * attribute locations are a contract with the code that sets them, so they must change on both
 * sides together.
 */
#include "engine/render/gl_shaders.h"

namespace korvel {

std::string GlslHeader(GlDialect dialect) {
    // ES fragment shaders have no default float precision, so without these lines a plain float or
    // vec3 would not compile. sampler2DShadow has no default either, which is why uShadowMap
    // spells out highp itself; desktop GLSL accepts that word and ignores it.
    if (dialect == GlDialect::Es30)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 330 core\n";
}

// The world position is computed once, for clip space and for the fragment shader's lighting, fog
// and shadow lookup. The normal is left unnormalised because interpolation changes its length
// anyway; the fragment shader normalises it per pixel.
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

// The counts become loop bounds over uniform arrays of 4 directional and 8 point lights, so they
// must not exceed kMaxDirectionalLights and kMaxPointLights. A fog mode other than 0, 1 or 2 takes
// the linear branch: with start 10, end 50 and distance 20, keep is 30 / 40, so the pixel is three
// quarters surface colour. With unlit set, the light counts and shadowed have no effect on the
// result.
std::string MeshShaderDefines(const MeshShaderVariant& v) {
    // The flags are written as 1 or 0 because #if needs integers.
    return "#define FOG_MODE " + std::to_string(v.fogMode) + "\n#define DIRECTIONAL_COUNT " +
           std::to_string(v.directionalCount) + "\n#define POINT_COUNT " +
           std::to_string(v.pointCount) + "\n#define TEXTURED " + (v.textured ? "1" : "0") +
           "\n#define UNLIT " + (v.unlit ? "1" : "0") + "\n#define SHADOWED " +
           (v.shadowed ? "1" : "0") + "\n";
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
#if SHADOWED
// The first directional light's depth map: four comparisons half a texel off the centre, each
// filtered by the hardware over 2 x 2 texels, so 3 x 3 texels are weighed in four lookups.
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;        // world to the map's [0, 1] texture space
uniform float uShadowTexel;        // one texel, in texture space
uniform float uShadowNormalOffset; // metres the lookup moves off the surface
uniform float uShadowStrength;
float SunShadow(vec3 n) {
    vec4 p = uShadowMatrix * vec4(vWorldPosition + n * uShadowNormalOffset, 1.0);
    vec3 c = p.xyz / p.w;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float h = 0.5 * uShadowTexel, z = c.z - 0.0005;
    float lit = texture(uShadowMap, vec3(c.x - h, c.y - h, z)) +
                texture(uShadowMap, vec3(c.x + h, c.y - h, z)) +
                texture(uShadowMap, vec3(c.x - h, c.y + h, z)) +
                texture(uShadowMap, vec3(c.x + h, c.y + h, z));
    return 1.0 - uShadowStrength * (1.0 - lit * 0.25);
}
#endif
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
        light += uDirectionalColor[i] * max(dot(n, -uDirectionalDirection[i]), 0.0)
#if SHADOWED
            * (i == 0 ? SunShadow(n) : 1.0)
#endif
            ;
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

// Depth only, from the light: the shadow map.
const char* const kShadowVertexShader = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
uniform mat4 uModel;
void main() { gl_Position = uLightViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";

// The colour is a dummy: the map's depth comes from gl_Position through the rasteriser. ES still
// needs a fragment shader to link a program.
const char* const kShadowFragmentShader = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The sky: one triangle over the whole viewport; each pixel's view ray picks the gradient,
// the sun and the clouds (value noise on a plane high above, in three octaves).
const char* const kSkyVertexShader = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The ray runs from the eye to the pixel's unprojected far-plane point. uSunDirection must have
// unit length, as its dot product is compared with a cosine. Below the horizon the ground colour
// is complete at up = -0.25. Adding 0.08 to up keeps the cloud plane finite near the horizon,
// where fade also hides it. The noise weights sum to 1, so n stays within 0 to 1; with uClouds
// 0.5, cover rises from n = 0.5 to n = 0.75.
const char* const kSkyFragmentShader = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uEyePosition;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunColor;
uniform vec3 uSunDirection;  // towards the sun
uniform float uSunCos;       // cosine of the disc's half angle
uniform float uClouds;
uniform float uTime;
out vec4 fragColor;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x),
               mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEyePosition);
    float up = dir.y;
    vec3 sky = up >= 0.0 ? mix(uHorizon, uZenith, pow(clamp(up, 0.0, 1.0), 0.6))
                         : mix(uHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
    float toSun = dot(dir, uSunDirection);
    sky += uSunColor * (smoothstep(uSunCos - 0.0004, uSunCos + 0.0002, toSun) * 1.5 +
                        pow(max(toSun, 0.0), 64.0) * 0.35);
    if (up > 0.0 && uClouds > 0.0) {
        vec2 at = dir.xz / (up + 0.08) * 1.6 + vec2(uTime * 0.01, uTime * 0.004);
        float n = Noise(at) * 0.55 + Noise(at * 2.3) * 0.3 + Noise(at * 5.1) * 0.15;
        float cover = smoothstep(1.0 - uClouds, 1.05 - uClouds * 0.6, n);
        float fade = smoothstep(0.0, 0.25, up);
        vec3 cloud = mix(vec3(0.96, 0.96, 0.98), uHorizon * 0.9, 0.25) + uSunColor * 0.08;
        sky = mix(sky, cloud, cover * fade * 0.9);
    }
    fragColor = vec4(sky, 1.0);
}
)";

// There is no model matrix, so line vertices must already be in world space.
const char* const kLineVertexShader = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * vec4(aPosition, 1.0); }
)";

// One colour serves a whole draw, without lighting or fog; lines of another colour need their own
// draw call.
const char* const kLineFragmentShader = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

}  // namespace korvel
