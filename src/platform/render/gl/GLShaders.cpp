#include "platform/render/gl/GLShaders.h"

namespace tl::glsl {

std::string VersionLine(bool gles) {
    // Both languages accept precision qualifiers; ES needs them in fragment shaders.
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n"
                : "#version 330 core\nprecision highp float;\n";
}

// Surfaces are lit per vertex (sun, ambient light, fog), which keeps software rasterisers fast
// and suits the game's plain shapes: each vertex hands the pixels a colour to multiply the
// texture by and a colour to add (highlight, glow and haze), so a pixel costs one texture read
// and one multiply-add. Lamps, whose pools of light are smaller than a triangle, are lit per
// pixel, and only in the variant drawn while lamps are on.
const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec2 a_uv2;
layout(location = 5) in vec4 a_model0;
layout(location = 6) in vec4 a_model1;
layout(location = 7) in vec4 a_model2;
layout(location = 8) in vec4 a_model3;
layout(location = 9) in vec4 a_lightmapST;

uniform mat4 u_viewProj;
uniform vec4 u_textureST;
uniform vec4 u_textureFade;  // rgb: the texture's average colour; a: its fade distance (0: none)
uniform vec4 u_color;
uniform float u_vertexColors;
uniform vec3 u_emission;
uniform float u_specular;
uniform vec3 u_cameraPosition;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientEquator;
uniform vec3 u_ambientGround;
// x: 0 none, 1 linear, 2 exponential, 3 exponential squared; y: density; z: start; w: end.
uniform vec4 u_fog;
uniform vec3 u_fogColor;

out vec4 v_mul;  // rgb: what the texture is multiplied by; a: opacity
out vec3 v_add;  // added after
out vec3 v_uv;  // z: how much of the texture shows (0 where it has faded to its average)
#ifdef LIGHTMAP
out vec2 v_uv2;
#endif
#ifdef LAMPS
out vec3 v_world;
out vec3 v_normal;
out vec3 v_base;  // the surface colour through the haze, for the lamps' light
#endif

void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // The cofactor matrix turns normals correctly under any scale; its sign keeps them
    // pointing out of mirrored objects too.
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    mat3 cof = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
    float det = dot(c0, cross(c1, c2));
    vec3 n = normalize(cof * a_normal * (det < 0.0 ? -1.0 : 1.0));
    vec4 base = u_color * mix(vec4(1.0), a_color, u_vertexColors);
    float dist = length(world.xyz - u_cameraPosition);
    v_uv = vec3(a_uv * u_textureST.xy + u_textureST.zw,
                u_textureFade.w > 0.0 ? clamp(2.0 - 2.0 * dist / u_textureFade.w, 0.0, 1.0) : 1.0);
#ifdef LIGHTMAP
    v_uv2 = a_uv2 * a_lightmapST.xy + a_lightmapST.zw;
#endif
    vec3 light = vec3(1.0);
    vec3 highlight = vec3(0.0);
#ifdef LIT
#ifndef LIGHTMAP
    float up = n.y;
    light = up >= 0.0 ? mix(u_ambientEquator, u_ambientSky, up) : mix(u_ambientEquator, u_ambientGround, -up);
    light += u_sunColor * max(dot(n, u_sunDirection), 0.0);
#endif
    if (u_specular > 0.0) {
        vec3 toEye = normalize(u_cameraPosition - world.xyz);
        vec3 h = normalize(u_sunDirection + toEye);
        highlight = u_sunColor * u_specular * pow(max(dot(n, h), 0.0), 32.0);
    }
#endif
    float fog = 1.0;
    if (u_fog.x > 0.0) {
        if (u_fog.x < 1.5) {
            fog = clamp((u_fog.w - dist) / max(u_fog.w - u_fog.z, 1e-4), 0.0, 1.0);
        } else if (u_fog.x < 2.5) {
            fog = exp(-u_fog.y * dist);
        } else {
            float k = u_fog.y * dist;
            fog = exp(-k * k);
        }
    }
    v_mul = vec4(base.rgb * light * fog, base.a);
#ifdef ADDITIVE
    v_add = (highlight + u_emission) * fog;  // glows fade to nothing in the haze
#else
    v_add = (highlight + u_emission) * fog + u_fogColor * (1.0 - fog);
#endif
#if !defined(TEXTURED) && !defined(LIGHTMAP) && !defined(LAMPS)
    // Nothing left for the pixels to multiply: they get the finished colour, one value fewer
    // to spread across each triangle.
    v_mul.rgb += v_add;
#endif
#ifdef LAMPS
    v_world = world.xyz;
    v_normal = n;
    v_base = base.rgb * fog;
#endif
    gl_Position = u_viewProj * world;
}
)";

const char* const kSurfaceFragment = R"(
in vec4 v_mul;
in vec3 v_add;
in vec3 v_uv;
#ifdef LIGHTMAP
in vec2 v_uv2;
uniform sampler2D u_lightmap;
#endif
#ifdef LAMPS
in vec3 v_world;
in vec3 v_normal;
in vec3 v_base;
// Spot lamps first (u_spotCount of them), then point lamps, up to u_lampCount in all, so that
// neither loop asks per lamp which kind it is.
uniform int u_lampCount;
uniform int u_spotCount;
uniform vec4 u_lampPositionRange[8];  // w: one over the lamp's reach
uniform vec4 u_lampColor[8];
uniform vec4 u_lampDirectionCos[8];
uniform float u_lampCosInner[8];
#endif
uniform float u_alphaCutoff;
uniform sampler2D u_texture;
uniform vec4 u_textureFade;

layout(location = 0) out vec4 o_color;

void main() {
#ifdef TEXTURED
    vec4 t = texture(u_texture, v_uv.xy);
    t.rgb = mix(u_textureFade.rgb, t.rgb, v_uv.z);
#else
    vec4 t = vec4(1.0);
#endif
    float alpha = v_mul.a * t.a;
#ifdef CUTOUT
    if (alpha < u_alphaCutoff) discard;
#endif
    vec3 m = v_mul.rgb;
#ifdef LIGHTMAP
    // Lightmaps store twice the light, so that lit surfaces may be brighter than their colour.
    m *= texture(u_lightmap, v_uv2).rgb * 2.0;
#endif
#if !defined(TEXTURED) && !defined(LIGHTMAP) && !defined(LAMPS)
    vec3 rgb = m;
#else
    vec3 rgb = m * t.rgb + v_add;
#endif
#ifdef LAMPS
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 lamps = vec3(0.0);
    // Per lamp: one inverse square root and no division; the direction to the lamp stays
    // unnormalised and is scaled once its dot products are taken.
    for (int i = 0; i < u_spotCount; ++i) {
        vec3 d = u_lampPositionRange[i].xyz - v_world;
        float dist2 = dot(d, d);
        float inv = inversesqrt(max(dist2, 1e-8));
        float fall = clamp(1.0 - dist2 * inv * u_lampPositionRange[i].w, 0.0, 1.0);
        fall *= fall;
        float c = -dot(d, u_lampDirectionCos[i].xyz) * inv;
        fall *= smoothstep(u_lampDirectionCos[i].w, u_lampCosInner[i], c);
        lamps += u_lampColor[i].rgb * (fall * max(dot(n, d), 0.0) * inv);
    }
    for (int i = u_spotCount; i < u_lampCount; ++i) {
        vec3 d = u_lampPositionRange[i].xyz - v_world;
        float dist2 = dot(d, d);
        float inv = inversesqrt(max(dist2, 1e-8));
        float fall = clamp(1.0 - dist2 * inv * u_lampPositionRange[i].w, 0.0, 1.0);
        fall *= fall;
        lamps += u_lampColor[i].rgb * (fall * max(dot(n, d), 0.0) * inv);
    }
    rgb += v_base * t.rgb * lamps;
#endif
    o_color = vec4(rgb, alpha);
}
)";

// The sky: a dome around the camera whose colours are worked out at its vertices (rings are
// packed close at the horizon, where the colours change fastest), and the sun's disc as a
// small quad of its own.
const char* const kSkyVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_viewProj;  // without the camera's position: the sky is infinitely far
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform float u_exponent;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform float u_sunGlow;
uniform vec4 u_horizonFog;  // rgb: fog colour; a: how much of it lies along the horizon
uniform int u_mode;         // 0 the dome, 1 the sun's disc, 2 the whole view in one direction
uniform vec3 u_viewDirection;
out vec3 v_color;
out vec2 v_uv;
void main() {
    vec3 d = u_mode == 2 ? normalize(u_viewDirection) : normalize(a_position);
    v_uv = a_uv;
    if (u_mode == 1) {
        v_color = u_sunColor;
    } else {
        float y = d.y;
        vec3 c;
        if (y >= 0.0) {
            c = mix(u_horizon, u_zenith, pow(clamp(y, 0.0, 1.0), u_exponent));
        } else {
            c = mix(u_horizon, u_ground, sqrt(clamp(-y * 4.0, 0.0, 1.0)));
        }
        float s = max(dot(d, u_sunDirection), 0.0);
        c += u_sunColor * pow(s, 8.0) * u_sunGlow * step(0.0, y + 0.02);
        float band = pow(1.0 - min(abs(y), 1.0), 6.0);
        v_color = mix(c, u_horizonFog.rgb, band * u_horizonFog.a);
    }
    if (u_mode == 2) {
        // An orthographic view looks the same way everywhere: one colour over the screen.
        vec2 q = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
        gl_Position = vec4(q, 1.0, 1.0);
    } else {
        vec4 p = u_viewProj * vec4(d, 0.0);
        gl_Position = p.xyww;
    }
}
)";

const char* const kSkyFragment = R"(
in vec3 v_color;
in vec2 v_uv;
uniform int u_mode;
layout(location = 0) out vec4 o_color;
void main() {
    if (u_mode == 1) {
        float r = length(v_uv * 2.0 - 1.0);
        o_color = vec4(v_color, smoothstep(1.0, 0.75, r));
    } else {
        o_color = vec4(v_color, 1.0);
    }
}
)";

// A copy of a picture over the whole target: two triangles from the vertex number alone, and a
// texture read at the texel under each pixel (nearest filtering). Kept to exactly that, a read
// and nothing else, because a software rasteriser has a fast path for such passes into a target
// without depth, many times quicker than its general one.
const char* const kCopyVertex = R"(
out vec2 v_uv;
void main() {
    int k = gl_VertexID == 3 ? 0 : gl_VertexID == 4 ? 2 : gl_VertexID == 5 ? 3 : gl_VertexID;
    vec2 p = vec2(k == 1 || k == 2 ? 1.0 : -1.0, k >= 2 ? 1.0 : -1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kBlitFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = texture(u_source, v_uv);
}
)";

// The interface's layer laid over the picture: rectangles in the output's pixels, each pixel
// reading the layer's texel under it (the copy's fragment shader), so that the software
// rasteriser's quick path takes these too.
const char* const kLayerVertex = R"(
layout(location = 0) in vec2 a_position;
uniform vec2 u_screen;
out vec2 v_uv;
void main() {
    v_uv = a_position / u_screen;
    gl_Position = vec4(v_uv * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Plain-coloured interface shapes: nothing to sample.
const char* const kOverlaySolidFragment = R"(
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = v_color;
}
)";

const char* const kOverlayFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_mode;
layout(location = 0) out vec4 o_color;
void main() {
    if (u_mode == 1) {
        float d = texture(u_texture, v_uv).r;
        float w = max(fwidth(d) * 0.7, 1e-3);
        // A negative u marks a plain-coloured shape drawn in the same call as the text.
        float a = v_uv.x < 0.0 ? 1.0 : smoothstep(0.5 - w, 0.5 + w, d);
        o_color = vec4(v_color.rgb, v_color.a * a);
    } else {
        o_color = v_color * texture(u_texture, v_uv);
    }
}
)";

}  // namespace tl::glsl
