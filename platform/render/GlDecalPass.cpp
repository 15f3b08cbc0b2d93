/*
 * Projects pictures onto the scene by drawing the meshes a decal can touch once more, with a
 * shader that keeps only the pixels inside the decal's box. For each decal, Draw fetches its
 * picture through Texture, collects the receivers, limits the work to the box's screen rectangle
 * and draws each receiver over its own surface. The scene's depth must already be in the buffer,
 * so that hidden surfaces take no decal. Pictures and failures are cached by path for the life of
 * the pass, and messages gather in `errors` until TakeErrors.
 */
#include "platform/render/GlDecalPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "platform/core/ArrivingFiles.h"
#include "platform/render/DecalReceivers.h"
#include "platform/render/GlGpuMesh.h"
#include "platform/render/GlMipmaps.h"
#include "platform/render/GlShaders.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/PngReader.h"

namespace tt {

namespace {

// The vertex stage moves each vertex along its line to the eye, so it keeps its place on screen
// and only its depth changes. The move stops at half the distance: an offset of 0.1 at distance
// 0.1 becomes 0.05 and cannot pass the eye. The box test uses the unmoved position. Between facing
// 0.2 and 0.4 the picture fades in, with half its alpha at 0.3. Nearly invisible pixels are
// discarded because they would still write depth and could hide another decal.
const ShaderSources decalShader{
    "decal",
    R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec3 uCameraPosition;
uniform float uOffset;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vec3 toEye = uCameraPosition - world.xyz;
    float distanceToEye = length(toEye);
    vec3 pulled = world.xyz;
    if (distanceToEye > 1e-6) {
        pulled += toEye / distanceToEye * min(uOffset, 0.5 * distanceToEye);
    }
    gl_Position = uViewProjection * vec4(pulled, 1.0);
}
)",
    R"(precision highp float;
uniform vec3 uDecalPosition;
uniform vec3 uDecalRight;
uniform vec3 uDecalUp;
uniform vec3 uDecalForward;
uniform vec3 uDecalSize;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
in vec3 vWorld;
in vec3 vNormal;
layout(location = 0) out vec4 outColor;
void main() {
    vec3 d = vWorld - uDecalPosition;
    vec3 local = vec3(dot(d, uDecalRight) / uDecalSize.x, dot(d, uDecalUp) / uDecalSize.y,
                      dot(d, uDecalForward) / uDecalSize.z);
    if (any(greaterThan(abs(local), vec3(0.5)))) {
        discard;
    }
    vec3 n = normalize(vNormal);
    // Faces turned away from the projector would smear the picture along them.
    float facing = dot(n, -uDecalForward);
    if (facing <= 0.2) {
        discard;
    }
    vec4 picture = texture(uTexture, vec2(local.x + 0.5, 0.5 - local.y)) * uColor;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 color = picture.rgb * (uAmbient + uLightColor * diffuse);
    float fog = clamp((distance(vWorld, uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    float alpha = picture.a * smoothstep(0.2, 0.4, facing);
    if (alpha < 0.004) {
        discard;
    }
    outColor = vec4(mix(color, uFogColor, fog), alpha);
}
)",
};

/// The pixels the decal's box covers on screen, as x, y, width, height; false when part of it
/// lies behind the eye (then the whole viewport may be touched).
bool ScreenBounds(const RenderDecal& decal, const Mat4& viewProjection, int width, int height, int (&out)[4]) {
    // Half edges of the box from its centre. A negative size only swaps corners, since both signs
    // are tried below.
    const Vec3 axes[3] = {decal.rotation.Right() * (0.5f * decal.size.x), decal.rotation.Up() * (0.5f * decal.size.y),
                          decal.rotation.Forward() * (0.5f * decal.size.z)};
    float minX = 1.0f, minY = 1.0f, maxX = -1.0f, maxY = -1.0f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p = decal.position + axes[0] * ((corner & 1) ? 1.0f : -1.0f) + axes[1] * ((corner & 2) ? 1.0f : -1.0f) +
                       axes[2] * ((corner & 4) ? 1.0f : -1.0f);
        const float w = viewProjection.At(3, 0) * p.x + viewProjection.At(3, 1) * p.y + viewProjection.At(3, 2) * p.z +
                        viewProjection.At(3, 3);
        // At or behind the eye w is not positive, and dividing by it would mirror the point or
        // blow it up, so no rectangle can be given.
        if (w <= 1e-4f) {
            return false;
        }
        const float x = (viewProjection.At(0, 0) * p.x + viewProjection.At(0, 1) * p.y + viewProjection.At(0, 2) * p.z +
                         viewProjection.At(0, 3)) /
                        w;
        const float y = (viewProjection.At(1, 0) * p.x + viewProjection.At(1, 1) * p.y + viewProjection.At(1, 2) * p.z +
                         viewProjection.At(1, 3)) /
                        w;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    const auto pixel = [](float ndc, int size) {
        // Maps -1..1 to pixels, clamped to the screen: with a size of 800, -0.5 gives 200 and 0.5
        // gives 600.
        return static_cast<int>(std::floor((std::clamp(ndc, -1.0f, 1.0f) * 0.5f + 0.5f) * static_cast<float>(size)));
    };
    out[0] = pixel(minX, width);
    out[1] = pixel(minY, height);
    // The end pixel counts too, so 200 to 600 is 401 wide. Like glScissor, y counts up from the
    // bottom, so nothing is flipped; the viewport has to start at 0, 0.
    out[2] = pixel(maxX, width) + 1 - out[0];
    out[3] = pixel(maxY, height) + 1 - out[1];
    return true;
}

constexpr MeshKind kinds[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder, MeshKind::Plane};

}  // namespace

bool GlDecalPass::Create(int roundSegments, std::string* error) {
    program = BuildProgram(decalShader, error);
    if (program == 0) {
        return false;
    }
    // Stored at the kind's own value, which is how Draw finds them; the order of `kinds` does not
    // matter.
    for (MeshKind kind : kinds) {
        meshes[static_cast<std::size_t>(kind)] = UploadMesh(BuildMesh(kind, roundSegments));
    }
    const auto find = [this](const char* name) { return glGetUniformLocation(program, name); };
    uViewProjection = find("uViewProjection");
    uModel = find("uModel");
    uNormalMatrix = find("uNormalMatrix");
    uCameraPosition = find("uCameraPosition");
    uOffset = find("uOffset");
    uDecalPosition = find("uDecalPosition");
    uDecalRight = find("uDecalRight");
    uDecalUp = find("uDecalUp");
    uDecalForward = find("uDecalForward");
    uDecalSize = find("uDecalSize");
    uColor = find("uColor");
    uTexture = find("uTexture");
    uLightDirection = find("uLightDirection");
    uLightColor = find("uLightColor");
    uAmbient = find("uAmbient");
    uFogColor = find("uFogColor");
    uFogRange = find("uFogRange");
    return true;
}

GlDecalPass::~GlDecalPass() {
    for (GpuMesh& mesh : meshes) {
        FreeMesh(mesh);
    }
    for (const auto& [path, texture] : textures) {
        glDeleteTextures(1, &texture);
    }
    glDeleteProgram(program);
}

unsigned int GlDecalPass::Texture(const std::string& path) {
    if (const auto found = textures.find(path); found != textures.end()) {
        return found->second;
    }
    // This 0 is not cached, unlike that of a failed read, so the next Draw asks for the path
    // again.
    if (IsFileArriving(path)) {
        return 0;  // drawn once it is there
    }
    RgbaImage image;
    std::string error;
    GLuint texture = 0;
    if (ReadPng(path, image, &error)) {
        texture = CreateMipmappedTexture();
        UploadWithMipmaps(image.width, image.height, 4, image.pixels.data());
    } else {
        errors += (errors.empty() ? "" : "\n") + error;
    }
    // A picture that does not read is not tried again every frame.
    textures.emplace(path, texture);
    return texture;
}

// Adds to `drawCalls` and `triangles` without resetting them. `width` and `height` must be the
// viewport's size, since the scissor is worked out from them.
void GlDecalPass::Draw(const RenderFrame& frame, const Mat4& viewProjection, int width, int height, int& drawCalls,
                       long long& triangles) {
    if (frame.decals.empty()) {
        return;
    }
    const RenderCamera& camera = frame.camera;
    const RenderLight& light = frame.light;
    glUseProgram(program);
    glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, viewProjection.m.data());
    glUniform3f(uCameraPosition, camera.position.x, camera.position.y, camera.position.z);
    // A zero direction cannot be normalised; the light then shines straight down.
    const Vec3 direction = light.direction.SqrMagnitude() > 0.0f ? light.direction.Normalized() : Vec3{0.0f, -1.0f, 0.0f};
    glUniform3f(uLightDirection, direction.x, direction.y, direction.z);
    glUniform3f(uLightColor, light.color.r, light.color.g, light.color.b);
    glUniform3f(uAmbient, light.ambient.r, light.ambient.g, light.ambient.b);
    glUniform3f(uFogColor, light.fogColor.r, light.fogColor.g, light.fogColor.b);
    const bool hasFog = light.fogEnd > light.fogStart;
    // Without fog the range starts beyond any real distance, so the clamped fog is 0. The two ends
    // still differ, which keeps the shader from dividing by zero, and far * 2 stays below the
    // float limit.
    const float far = std::numeric_limits<float>::max() / 4.0f;
    glUniform2f(uFogRange, hasFog ? light.fogStart : far, hasFog ? light.fogEnd : far * 2.0f);
    glUniform1i(uTexture, 0);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Decals write their pulled depth: of two at one spot the one with the larger offset shows,
    // whichever is drawn first.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The pull towards the eye is the decal's own; this keeps it off its surface's depth too.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values bring the depth nearer to the eye, so that the redrawn surface passes
    // against its own first drawing.
    glPolygonOffset(-1.0f, -2.0f);
    for (const RenderDecal& decal : frame.decals) {
        const GLuint texture = Texture(decal.texture);
        // The shader divides by each size, so a zero would make its box test meaningless.
        if (texture == 0 || decal.size.x == 0.0f || decal.size.y == 0.0f || decal.size.z == 0.0f) {
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        const Vec3 right = decal.rotation.Right();
        const Vec3 up = decal.rotation.Up();
        const Vec3 forward = decal.rotation.Forward();
        glUniform3f(uDecalPosition, decal.position.x, decal.position.y, decal.position.z);
        glUniform3f(uDecalRight, right.x, right.y, right.z);
        glUniform3f(uDecalUp, up.x, up.y, up.z);
        glUniform3f(uDecalForward, forward.x, forward.y, forward.z);
        glUniform3f(uDecalSize, std::abs(decal.size.x), std::abs(decal.size.y), std::abs(decal.size.z));
        glUniform4f(uColor, decal.color.r, decal.color.g, decal.color.b, decal.color.a);
        glUniform1f(uOffset, decal.offsetDistance);
        // `receivers` outlives the call and FindDecalReceivers empties it first, so its memory
        // serves each decal in turn.
        FindDecalReceivers(decal, frame.meshes, receivers);
        if (receivers.empty()) {
            continue;
        }
        // Receivers may be large (a wall, the ground): only the decal's own pixels are worked on.
        int scissor[4];
        if (ScreenBounds(decal, viewProjection, width, height, scissor)) {
            if (scissor[2] <= 0 || scissor[3] <= 0) {
                continue;
            }
            glEnable(GL_SCISSOR_TEST);
            glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
        } else {
            // The rectangle of the decal before may still be set.
            glDisable(GL_SCISSOR_TEST);
        }
        for (const std::size_t i : receivers) {
            const RenderMesh& mesh = frame.meshes[i];
            if (mesh.scale.x == 0.0f || mesh.scale.y == 0.0f || mesh.scale.z == 0.0f) {
                continue;
            }
            const Mat4 model = Mat4::Model(mesh.position, mesh.rotation, mesh.scale);
            const std::array<float, 9> normal = NormalMatrix(mesh.rotation, mesh.scale);
            glUniformMatrix4fv(uModel, 1, GL_FALSE, model.m.data());
            glUniformMatrix3fv(uNormalMatrix, 1, GL_FALSE, normal.data());
            // An odd number of negative scales turns the triangles' winding round: (-1, 2, 1) has
            // the product -2 and takes GL_CCW, while (-1, -1, 1) has 1 and keeps GL_CW.
            glFrontFace(mesh.scale.x * mesh.scale.y * mesh.scale.z < 0.0f ? GL_CCW : GL_CW);
            const GpuMesh& gpu = meshes[static_cast<std::size_t>(mesh.kind)];
            glBindVertexArray(gpu.vertexArray);
            // Null is offset 0 in the index buffer recorded in the vertex array; 16-bit indices
            // allow at most 65536 vertices per mesh.
            glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_SHORT, nullptr);
            ++drawCalls;
            triangles += gpu.indexCount / 3;
        }
    }
    // These are fixed values, not the ones found on entry; the depth test and culling stay on.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
}

// Hands over the gathered messages and leaves `errors` empty. A failed picture stays cached, so
// its message comes up once and not after each frame.
std::string GlDecalPass::TakeErrors() { return std::exchange(errors, {}); }

}  // namespace tt
