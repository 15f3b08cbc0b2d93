/*
 * Holds the GLSL text of the renderer's programs and turns it into linked GL programs. Common
 * pieces (fog, light, sky, shadow lookup) are macros of string literals, pasted in front of a
 * shader's own text by literal concatenation, so their uniforms have the same names in each
 * program that uses them. BuildProgram compiles both stages through Compile, which puts the
 * version line for the current context first, and links them. A failure at any step gives 0 and a
 * one-line message, with the GL objects made so far deleted.
 */
#include "platform/render/GlShaders.h"

#include <epoxy/gl.h>

#include <vector>

namespace tt {

namespace {

// Fog by distance from the eye, shared by the lit programs.
#define TT_FOG_GLSL                                                                  \
    "uniform vec3 uCameraPosition;\n"                                                \
    "uniform vec3 uFogColor;\n"                                                      \
    "uniform vec2 uFogRange;\n"                                                      \
    "float FogAt(float d) {\n"                                                       \
    "    return clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);\n" \
    "}\n"                                                                            \
    "float FogAmount(vec3 world) { return FogAt(distance(world, uCameraPosition)); }\n"

// The highlight to the 32nd power by squaring: a software rasteriser feels a pow per pixel.
#define TT_LIGHT_GLSL                                               \
    "uniform vec3 uLightDirection;\n"                               \
    "uniform vec3 uLightColor;\n"                                   \
    "uniform vec3 uAmbient;\n"                                      \
    "float Highlight32(vec3 n, vec3 toLight, vec3 toEye) {\n"       \
    "    float h = max(dot(n, normalize(toLight + toEye)), 0.0);\n" \
    "    h *= h;\n"                                                 \
    "    h *= h;\n"                                                 \
    "    h *= h;\n"                                                 \
    "    h *= h;\n"                                                 \
    "    return h * h;\n"                                           \
    "}\n"

// The sky by a direction's height over the horizon: the horizon colour at and below it, rising
// fast to the top colour, as an open sky does.
#define TT_SKY_GLSL                                          \
    "uniform vec3 uSkyTop;\n"                                \
    "uniform vec3 uSkyHorizon;\n"                            \
    "vec3 SkyAlong(vec3 ray) {\n"                            \
    "    float t = clamp(ray.y * 2.5, 0.0, 1.0);\n"          \
    "    return mix(uSkyHorizon, uSkyTop, t * (2.0 - t));\n" \
    "}\n"

// The sun's share at a point, from the shadow map: one filtered read, which compares the four
// texels around it and blends them (a soft edge a texel wide; four such reads cost a software
// rasteriser a third of its frame rate on a phone's canvas), faded out towards the map's border.
// A zero texel size means no map: the sun reaches everywhere.
#define TT_SHADOW_GLSL                                                    \
    "uniform highp sampler2DShadow uShadowMap;\n"                         \
    "uniform float uShadowTexel;\n"                                       \
    "float SunShare(vec3 p) {\n"                                          \
    "    if (uShadowTexel == 0.0) { return 1.0; }\n"                      \
    "    vec2 border = min(p.xy, 1.0 - p.xy);\n"                          \
    "    float fade = clamp(min(border.x, border.y) * 12.0, 0.0, 1.0);\n" \
    "    if (fade == 0.0) { return 1.0; }\n"                              \
    "    float lit = texture(uShadowMap, p);\n"                           \
    "    return mix(1.0, lit, fade);\n"                                   \
    "}\n"

// Where a world point lies in the shadow map, pushed a little along its normal so that a
// surface does not shadow itself.
#define TT_SHADOW_COORD_GLSL                                                              \
    "uniform mat4 uShadowMatrix;\n"                                                       \
    "uniform float uShadowNormalOffset;\n"                                                \
    "vec3 ShadowCoord(vec3 world, vec3 normal) {\n"                                       \
    "    return (uShadowMatrix * vec4(world + normal * uShadowNormalOffset, 1.0)).xyz;\n" \
    "}\n"

}  // namespace

// A matrix attribute takes one location per column: aModel fills 2 to 5 and aNormalMatrix 6 to 8,
// which is why aColor sits at 9. uLightDirection points the way the light travels and must be of
// unit length, since it is only negated here; SceneUniforms::Set sees to that. The rim grows with
// the cube of the edge term: 0.5 adds 0.125 * 0.15 = 0.019 of the ambient light, a silhouette the
// full 0.15. Fog is mixed in last, over the finished colour: with a range of 20 to 60, a point 30
// away takes a quarter of it.
const ShaderSources litShader{
    "lit",
    TT_SHADOW_COORD_GLSL R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
// Per instance: one draw places every mesh of a kind.
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vShadow;
flat out vec4 vColor;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vShadow = ShadowCoord(world.xyz, normalize(vNormal));
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)",
    "precision highp float;\n" TT_FOG_GLSL TT_LIGHT_GLSL TT_SHADOW_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vShadow;
flat in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toLight = -uLightDirection;
    // Most of the screen is lit meshes: a software rasteriser (a browser without a GPU) feels
    // every operation here, so the eye's distance is found once and the powers are products.
    vec3 eyeOffset = uCameraPosition - vWorld;
    float eyeDistance = length(eyeOffset);
    vec3 toEye = eyeOffset / max(eyeDistance, 1e-6);
    float diffuse = max(dot(n, toLight), 0.0);
    // Faces turned away from the sun are dark already: only the lit ones read the map.
    float sun = diffuse > 0.0 ? SunShare(vShadow) : 1.0;
    diffuse *= sun;
    float specular = Highlight32(n, toLight, toEye) * 0.12 * sun;
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    float rim = edge * edge * edge * 0.15;
    vec3 color = vColor.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * specular + uAmbient * rim;
    outColor = vec4(mix(color, uFogColor, FogAt(eyeDistance)), vColor.a);
}
)",
};

// The slope sums each wave's derivative, so the normal follows the displaced surface without
// neighbouring vertices. Wave number 0.83, the shortest wave, is 2 * pi / 0.83 = 7.6 units long;
// grid cells must stay well below that. All amplitudes together reach 0.225, so the crest term
// peaks at 0.9. Fresnel runs from 0.02 head on to 1 at grazing angles; at a facing of 0.5 it is
// 0.02 + 0.98 / 32 = 0.051. Both stages declare uTime and uOrigin, and OpenGL ES links them only
// at equal precision, so the fragment stage must stay highp.
const ShaderSources waterShader{
    "water",
    TT_SHADOW_COORD_GLSL R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform vec3 uOrigin;
uniform vec2 uSize;
uniform float uTime;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vShadow;
// Four travelling waves summed (direction xy, wave number, amplitude); longer than the grid's
// cells so that the vertices carry them, their slopes giving the normal.
const vec4 waves[4] = vec4[4](vec4(0.96, 0.28, 0.42, 0.07), vec4(-0.55, 0.83, 0.61, 0.045),
                              vec4(0.31, -0.95, 0.27, 0.08), vec4(-0.87, -0.49, 0.83, 0.03));
void main() {
    vec3 world = uOrigin + vec3(aPosition.x * uSize.x, 0.0, aPosition.z * uSize.y);
    vec2 slope = vec2(0.0);
    for (int i = 0; i < 4; ++i) {
        vec4 w = waves[i];
        // Deep-water waves: the speed goes with the square root of the wave number.
        float phase = w.z * dot(w.xy, world.xz) + uTime * sqrt(9.8 * w.z);
        world.y += w.w * sin(phase);
        slope += w.xy * (w.w * w.z * cos(phase));
    }
    vNormal = normalize(vec3(-slope.x, 1.0, -slope.y));
    vWorld = world;
    vShadow = ShadowCoord(world, vec3(0.0, 1.0, 0.0));
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)",
    "precision highp float;\n" TT_FOG_GLSL TT_LIGHT_GLSL TT_SKY_GLSL TT_SHADOW_GLSL R"(
uniform vec4 uColor;
uniform float uTime;
uniform vec3 uOrigin;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vShadow;
layout(location = 0) out vec4 outColor;
void main() {
    // Fine ripples per pixel along two slanted directions, so the surface moves even where the
    // grid is coarse and shows no regular pattern (a software rasteriser feels every sine here).
    vec2 p = vWorld.xz;
    float r1 = sin(dot(p, vec2(1.9, 0.7)) + uTime * 2.3);
    float r2 = sin(dot(p, vec2(-0.8, 2.3)) - uTime * 1.9);
    vec3 n = normalize(vNormal + vec3(r1 * 0.05 - r2 * 0.03, 0.0, r1 * 0.02 + r2 * 0.05));
    vec3 toLight = -uLightDirection;
    // The water covers much of the screen: the eye's distance once, the powers as products.
    vec3 eyeOffset = uCameraPosition - vWorld;
    float eyeDistance = length(eyeOffset);
    vec3 toEye = eyeOffset / max(eyeDistance, 1e-6);
    // Shade on water dims the sun's light and its glitter, not the sky it mirrors.
    float sun = SunShare(vShadow);
    float diffuse = max(dot(n, toLight), 0.0) * sun;
    float highlight = Highlight32(n, toLight, toEye);
    float specular = highlight * highlight * 0.8 * sun;  // to the 64th power
    // Fresnel (Schlick's, water's 0.02 head on): grazing views show the sky, steep ones the deep.
    float facing = 1.0 - max(dot(n, toEye), 0.0);
    float facing2 = facing * facing;
    float fresnel = 0.02 + 0.98 * facing2 * facing2 * facing;
    vec3 sky = SkyAlong(reflect(-toEye, n));
    vec3 deep = uColor.rgb * (uAmbient + uLightColor * diffuse * 0.6);
    float crest = clamp((vWorld.y - uOrigin.y) * 4.0, 0.0, 1.0);  // wave tops catch more light
    vec3 color = mix(deep * (0.9 + 0.2 * crest), sky, fresnel * 0.85) + uLightColor * specular;
    float alpha = clamp(mix(uColor.a, 1.0, fresnel) + specular, 0.0, 1.0);
    outColor = vec4(mix(color, uFogColor, FogAt(eyeDistance)), alpha);
}
)",
};

// uSoftness means two things. For a disc it is the width of the fading rim: at 0.25, alpha is full
// up to radius 0.75 and zero at 1. For foam it is the radius where the footprint ends. Each
// divides by it or by its distance from 1, so it must be above 0 for discs and below 1 for foam.
// uAtlasRows stretches v to a texture shorter than the square atlas: with side 1024 and 256 rows
// held, row 128 goes from 0.125 to 0.5. Dividing by alpha undoes premultiplication, as the blend
// multiplies by alpha again.
const ShaderSources overlayShader{
    "overlay",
    R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)",
    "precision highp float;\n" TT_FOG_GLSL R"(
uniform int uMode;  // 0 flat, 1 text, 2 disc, 3 foam, 4 text's shadow
uniform float uSoftness;
uniform float uTime;
uniform int uFogFadesAlpha;
uniform sampler2D uAtlas;
uniform float uAtlasRows;  // the glyph atlas's side over the rows its texture holds
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() {
    vec4 color = vColor;
    if (uMode == 1) {
        // Premultiplied: the font's glyphs are white, taking the text's colour; emoji keep theirs.
        vec4 texel = texture(uAtlas, vec2(vUv.x, vUv.y * uAtlasRows));
        color *= vec4(texel.rgb / max(texel.a, 1e-4), texel.a);
    } else if (uMode == 4) {
        color.a *= texture(uAtlas, vec2(vUv.x, vUv.y * uAtlasRows)).a;
    } else if (uMode == 2) {
        float r = length(vUv * 2.0 - 1.0);
        color.a *= clamp((1.0 - r) / uSoftness, 0.0, 1.0);
    } else if (uMode == 3) {
        // Densest against the footprint, thinning outwards in moving clumps.
        float r = length(vUv * 2.0 - 1.0);
        float band = clamp((r - uSoftness) / (1.0 - uSoftness), 0.0, 1.0);
        float clumps = 0.75 + 0.25 * sin(vWorld.x * 7.0 + uTime * 2.0) * sin(vWorld.z * 6.0 - uTime * 1.7);
        color.a *= smoothstep(uSoftness - 0.1, uSoftness, r) * clamp(1.3 * (1.0 - band * band), 0.0, 1.0) * clumps;
    }
    float fog = FogAmount(vWorld);
    if (uFogFadesAlpha != 0) {
        color.a *= 1.0 - fog;
    } else {
        color.rgb = mix(color.rgb, uFogColor, fog);
    }
    if (color.a < 0.004) {
        discard;
    }
    outColor = color;
}
)",
};

// Positions and clip rectangles are in pixels from the bottom left, as gl_FragCoord is: on a
// screen 1280 wide, x = 320 lands at -0.5. The mode travels as a float, so 0.5 is added before
// truncation in case interpolation leaves 2.9999 for 3. aParams.y is the edge's softness for
// shapes, but the mipmap bias for glyphs and their shadows. A shape's alpha is half on its
// outline; with softness 1 it goes from full to none between half a pixel inside and half a pixel
// outside. The corner radius is held to the smaller half side.
const ShaderSources uiShader{
    "ui",
    R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;   // place from the shape's centre, half size (pixels)
layout(location = 4) in vec3 aParams;  // corner radius, softness, mode
layout(location = 5) in vec4 aClip;    // x0, y0, x1, y1 (pixels)
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec3 vParams;
out vec4 vClip;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vParams = aParams;
    vClip = aClip;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)",
    R"(precision highp float;
uniform sampler2D uGlyphs;
uniform float uGlyphRows;   // the glyph atlas's side over the rows its texture holds
uniform sampler2D uSprites;
uniform float uSpriteRows;  // the sprite page's side over its rows: its texture holds only those
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec3 vParams;
in vec4 vClip;
layout(location = 0) out vec4 outColor;
// Distance from the edge of a box of half size b with corners of radius r (negative inside).
float RoundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    if (gl_FragCoord.x < vClip.x || gl_FragCoord.y < vClip.y || gl_FragCoord.x > vClip.z || gl_FragCoord.y > vClip.w) {
        discard;
    }
    int mode = int(vParams.z + 0.5);
    vec4 color = vColor;
    if (mode == 1 || mode == 3) {
        // Premultiplied: the font's glyphs are white, taking the text's colour; emoji keep theirs.
        // A shadow (3) takes the glyph's shape alone.
        vec4 texel = texture(uGlyphs, vec2(vUv.x, vUv.y * uGlyphRows), vParams.y);
        color *= mode == 1 ? vec4(texel.rgb / max(texel.a, 1e-4), texel.a) : vec4(1.0, 1.0, 1.0, texel.a);
    } else {
        float d = RoundBox(vShape.xy, vShape.zw, min(vParams.x, min(vShape.z, vShape.w)));
        float edge = max(vParams.y, 1.0);
        color.a *= clamp(0.5 - d / edge, 0.0, 1.0);
        if (mode == 2) {
            vec4 texel = texture(uSprites, vec2(vUv.x, vUv.y * uSpriteRows));  // premultiplied
            color *= vec4(texel.rgb / max(texel.a, 1e-4), texel.a);
        }
    }
    if (color.a < 0.002) {
        discard;
    }
    outColor = color;
}
)",
};

// Depth comes out as exactly 1, the value the depth buffer is cleared to, so with a depth test on
// this passes under GL_LEQUAL and fails under GL_LESS. The corners (-1,-1), (3,-1) and (-1,3)
// enclose the whole clip square, and vClip runs from -1 to 1 across the visible part. SkyAlong
// reaches the top colour at a ray height of 0.4; at 0.2, t is 0.5 and the mix is already 0.75.
const ShaderSources skyShader{
    "sky",
    R"(
out vec2 vClip;
void main() {
    // One triangle that covers the screen, from the vertex index alone.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vClip = p;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: behind every mesh
}
)",
    "precision highp float;\n" TT_SKY_GLSL R"(
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec2 uTanHalf;  // tangents of half the field of view across and up
in vec2 vClip;
layout(location = 0) out vec4 outColor;
void main() {
    // By the view ray's height over the horizon, so that the sky meets the fogged ground there.
    vec3 ray = normalize(uForward + uRight * (vClip.x * uTanHalf.x) + uUp * (vClip.y * uTanHalf.y));
    outColor = vec4(SkyAlong(ray), 1.0);
}
)",
};

// Writes depth alone, so the fragment stage is empty. Position and model matrix keep the locations
// they have in the lit shader, so the same vertex layout can feed both; moving them in one means
// moving them in the other.
const ShaderSources shadowShader{
    "shadow",
    R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;  // per instance
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (aModel * vec4(aPosition, 1.0));
}
)",
    R"(precision mediump float;
void main() {}
)",
};

const ShaderSources fxaaShader{
    "fxaa",
    R"(
void main() {
    // One triangle that covers the screen, from the vertex index alone.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)",
    R"(precision highp float;
uniform sampler2D uScene;
uniform vec2 uTexel;  // one pixel of the scene texture
layout(location = 0) out vec4 outColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// FXAA's simplest form: where the four diagonal neighbours show an edge, blend along it over a
// few pixels; elsewhere the pixel is kept as it is.
void main() {
    // The edge test reads whole texels (no filtering: a software rasteriser feels every
    // filtered read); only pixels on an edge read between them.
    vec2 uv = gl_FragCoord.xy * uTexel;
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uScene, 0) - 1;
    vec3 centre = texelFetch(uScene, at, 0).rgb;
    float lumaNw = Luma(texelFetch(uScene, clamp(at + ivec2(-1, 1), ivec2(0), last), 0).rgb);
    float lumaNe = Luma(texelFetch(uScene, clamp(at + ivec2(1, 1), ivec2(0), last), 0).rgb);
    float lumaSw = Luma(texelFetch(uScene, clamp(at + ivec2(-1, -1), ivec2(0), last), 0).rgb);
    float lumaSe = Luma(texelFetch(uScene, clamp(at + ivec2(1, -1), ivec2(0), last), 0).rgb);
    float lumaM = Luma(centre);
    float lumaMin = min(lumaM, min(min(lumaNw, lumaNe), min(lumaSw, lumaSe)));
    float lumaMax = max(lumaM, max(max(lumaNw, lumaNe), max(lumaSw, lumaSe)));
    if (lumaMax - lumaMin < max(0.0312, lumaMax * 0.125)) {
        outColor = vec4(centre, 1.0);
        return;
    }
    vec2 dir = vec2(-((lumaNw + lumaNe) - (lumaSw + lumaSe)), (lumaNw + lumaSw) - (lumaNe + lumaSe));
    float reduce = max((lumaNw + lumaNe + lumaSw + lumaSe) * (0.25 * 0.125), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 near = 0.5 * (texture(uScene, uv + dir * (1.0 / 3.0 - 0.5)).rgb + texture(uScene, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 far = near * 0.5 + 0.25 * (texture(uScene, uv - dir * 0.5).rgb + texture(uScene, uv + dir * 0.5).rgb);
    float lumaFar = Luma(far);
    outColor = vec4(lumaFar < lumaMin || lumaFar > lumaMax ? near : far, 1.0);
}
)",
};

// Asks epoxy about the current context, so one must be current. The shader texts carry no version
// line of their own, because it differs between desktop GL and OpenGL ES.
const char* ShaderVersionLine() { return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\n"; }

namespace {

// Makes a driver's log fit the one-line errors: trailing line breaks, zero bytes and spaces are
// cut, then the inner breaks become semicolons. "a\nb\n" turns into "a;b", and an empty log stays
// empty.
std::string OneLine(std::string log) {
    // Trimmed before the replacement, or a final line break would end up as a stray semicolon.
    while (!log.empty() && (log.back() == '\n' || log.back() == '\0' || log.back() == ' ')) {
        log.pop_back();
    }
    for (char& c : log) {
        if (c == '\n') {
            c = ';';
        }
    }
    return log;
}

// Returns a shader that the caller must delete, or 0 with the log in `error`, in which case
// nothing is left to free.
GLuint Compile(GLenum stage, const char* body, const char* name, std::string* error) {
    const GLuint shader = glCreateShader(stage);
    // GLSL accepts #version only ahead of all other code, so it goes in as the first of two
    // strings. The null lengths passed below tell GL that both end in a zero byte.
    const char* parts[] = {ShaderVersionLine(), body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint isCompiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
    if (isCompiled == GL_TRUE) {
        return shader;
    }
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero and may be 0 when there is no log; one zeroed
    // byte at least keeps log.data() a valid empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    // Deleted only after its log has been read.
    glDeleteShader(shader);
    if (error != nullptr) {
        *error = std::string("cannot compile the ") + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                 " shader: " + OneLine(log.data());
    }
    return 0;
}

}  // namespace

// The caller owns the program returned and must delete it; 0 means failure. Varyings are matched
// by name when linking, so an input of the fragment stage that the vertex stage does not write
// shows up here, not in Compile.
unsigned int BuildProgram(const ShaderSources& sources, std::string* error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, sources.vertex, sources.name, error);
    if (vertex == 0) {
        return 0;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, sources.fragment, sources.name, error);
    if (fragment == 0) {
        // The vertex shader has compiled by now but has no program to belong to, so it is freed
        // here.
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL keeps it until the program itself goes. Done
    // before the link check, so success and failure both leave just the program to look after.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint isLinked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &isLinked);
    if (isLinked == GL_TRUE) {
        return program;
    }
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    // Sized as in Compile, with at least one zero byte.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    // The log has been copied out by this point, so the failed program can go.
    glDeleteProgram(program);
    if (error != nullptr) {
        *error = std::string("cannot link the ") + sources.name + " shader: " + OneLine(log.data());
    }
    return 0;
}

}  // namespace tt
