/*
 * Draws a frame of a 3D scene with OpenGL, turning the frame's lists into instance and vertex
 * arrays on the CPU and issuing draw calls in a fixed order. Create loads the font, builds the
 * programs and fills the static meshes. Draw then paints opaque meshes, decals, ground shadows,
 * water, translucent meshes, the top overlay and the interface, with the backdrop before or after
 * the opaque meshes. Impl holds the GL handles and the arrays reused between frames; its helpers
 * rely on state set by their caller. Creating, drawing, reading back and destroying all need the
 * context current.
 */
#include "platform/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

#include "platform/render/BlobShadows.h"
#include "platform/render/GlBackgroundPass.h"
#include "platform/render/GlDecalPass.h"
#include "platform/render/GlMipmaps.h"
#include "platform/render/GlShaders.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/OverlayBuilder.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderMath.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/UiBatchBuilder.h"
#include "platform/render/WorldSprites.h"

namespace tt {

#ifdef __EMSCRIPTEN__
// WebGL forbids waiting on a fence (its longest wait is 0); the browser paces frames itself.
constexpr bool canWaitOnFences = false;
#else
// Gates both the waiting and the making of fences in Draw; where it is false, frameFences stay
// null.
constexpr bool canWaitOnFences = true;
#endif

namespace {

// The attribute pointers below use sizeof as the stride and read plain floats, so padding or a new
// field must stop the build here until the attribute set-up is changed to match.
static_assert(sizeof(MeshVertex) == 6 * sizeof(float), "mesh vertices are uploaded as packed floats");
static_assert(sizeof(OverlayVertex) == 9 * sizeof(float), "overlay vertices are uploaded as packed floats");
static_assert(sizeof(UiVertex) == 19 * sizeof(float), "interface vertices are uploaded as packed floats");

// Create builds one mesh for each kind listed, and Impl::meshes takes its length from this list.
// KindIndex uses the enum's value as the slot, so the values must stay within 0 to 4.
constexpr std::array<MeshKind, 5> meshKinds{MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder,
                                            MeshKind::Plane};
constexpr int waterCells = 64;

/// What the lit program reads per instance: model matrix, normal matrix and colour, packed.
struct MeshInstance {
    std::array<float, 16> model;
    std::array<float, 9> normal;
    std::array<float, 4> color;
};
static_assert(sizeof(MeshInstance) == 29 * sizeof(float), "instances are uploaded as packed floats");

// A matrix attribute takes one location per column, so these ranges must not overlap. Locations 0
// and 1 belong to the mesh's own position and normal, set in Upload, and the numbers must agree
// with the lit shader's inputs.
constexpr GLuint instanceModelLocation = 2;   // four columns: 2..5
constexpr GLuint instanceNormalLocation = 6;  // three columns: 6..8
constexpr GLuint instanceColorLocation = 9;

/// Consecutive instances of one kind and winding, drawn in one call.
struct MeshBatch {
    // Draw keeps the opaque batches first in Impl::batches and the translucent ones after them.
    // `first` and `count` are in instances, not bytes or vertices.
    MeshKind kind = MeshKind::Box;
    bool isMirrored = false;
    std::size_t first = 0;
    std::size_t count = 0;
};

/// An opaque mesh's place in the drawing order: its batch (kind and winding), then its distance.
struct OpaqueMesh {
    // A sort key, not an index into Impl::batches: twice the kind's number, plus 1 when mirrored.
    // Kind 1 gives 2, or 3 when mirrored, so meshes that can share a draw call end up side by
    // side.
    std::size_t batch = 0;
    float distance = 0.0f;  // squared, from the eye
    std::size_t index = 0;  // in the frame's meshes
};

struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
};

/// Locations of the uniforms the lit programs share.
struct SceneUniforms {
    GLint viewProjection = -1;
    GLint cameraPosition = -1;
    GLint fogColor = -1;
    GLint fogRange = -1;
    GLint lightDirection = -1;
    GLint lightColor = -1;
    GLint ambient = -1;

    // A name the program does not use gives -1, which the glUniform calls ignore, so one set of
    // fields serves programs that read only some of these values.
    void Find(GLuint program) {
        viewProjection = glGetUniformLocation(program, "uViewProjection");
        cameraPosition = glGetUniformLocation(program, "uCameraPosition");
        fogColor = glGetUniformLocation(program, "uFogColor");
        fogRange = glGetUniformLocation(program, "uFogRange");
        lightDirection = glGetUniformLocation(program, "uLightDirection");
        lightColor = glGetUniformLocation(program, "uLightColor");
        ambient = glGetUniformLocation(program, "uAmbient");
    }
};

std::size_t KindIndex(MeshKind kind) { return static_cast<std::size_t>(kind); }

// A mesh with a zero scale on one axis is flat and its matrix has no inverse; Draw leaves such
// meshes out of both the opaque and the translucent list.
bool HasZeroScale(const RenderMesh& mesh) { return mesh.scale.x == 0.0f || mesh.scale.y == 0.0f || mesh.scale.z == 0.0f; }

/// Points the per-instance attributes of the bound vertex array at `first` in the bound buffer.
void PointInstances(std::size_t first) {
    // The instanced draw call starts at instance 0 of whatever the pointers show, so a later batch
    // is reached by moving the pointers. An instance takes 116 bytes: for `first` = 3 the base is
    // 348, and the colour, after 25 floats, is at 348 + 100 = 448.
    const std::size_t base = first * sizeof(MeshInstance);
    auto at = [&](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(instanceModelLocation + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              at(offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
    }
    for (GLuint column = 0; column < 3; ++column) {
        glVertexAttribPointer(instanceNormalLocation + column, 3, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              at(offsetof(MeshInstance, normal) + column * 3 * sizeof(float)));
    }
    glVertexAttribPointer(instanceColorLocation, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), at(offsetof(MeshInstance, color)));
}

/// Adds the instance attributes, fed from `instanceBuffer`, to the bound vertex array.
void EnableInstances(GLuint instanceBuffer) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint location = instanceModelLocation; location <= instanceColorLocation; ++location) {
        glEnableVertexAttribArray(location);
        // A divisor of 1 moves these attributes on once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    }
    PointInstances(0);
}

MeshInstance MakeInstance(const RenderMesh& mesh) {
    MeshInstance instance;
    instance.model = Mat4::Model(mesh.position, mesh.rotation, mesh.scale).m;
    instance.normal = NormalMatrix(mesh.rotation, mesh.scale);
    instance.color = {mesh.color.r, mesh.color.g, mesh.color.b, mesh.color.a};
    return instance;
}

// A mirroring scale turns the winding over.
bool IsMirrored(const RenderMesh& mesh) { return mesh.scale.x * mesh.scale.y * mesh.scale.z < 0.0f; }

// The vertex array records the index buffer and the attribute pointers, so binding it later is
// enough to draw. Indices are 16 bits wide, which matches GL_UNSIGNED_SHORT in the draw calls and
// limits a mesh to 65536 distinct vertices. The array is unbound at the end so that later index
// buffer bindings do not change it.
GpuMesh Upload(const MeshData& data) {
    GpuMesh mesh;
    glGenVertexArrays(1, &mesh.vertexArray);
    glGenBuffers(1, &mesh.vertexBuffer);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glBindVertexArray(0);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    return mesh;
}

// Zero handles are ignored by the glDelete calls, so a mesh that was not uploaded can be passed
// too.
void Free(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    mesh = {};
}

}  // namespace

// The renderer's whole state. Handles start at 0 and locations at -1, so an Impl that Create
// abandons halfway can still be destroyed.
struct GlRenderer::Impl {
    std::unique_ptr<GlyphAtlas> atlas;

    GLuint litProgram = 0;
    GLuint waterProgram = 0;
    GLuint overlayProgram = 0;
    GLuint skyProgram = 0;
    GLuint uiProgram = 0;

    SceneUniforms litScene;
    SceneUniforms waterScene;
    GLint waterOrigin = -1, waterSize = -1, waterTime = -1, waterColor = -1;
    SceneUniforms overlayScene;
    GLint overlayMode = -1, overlaySoftness = -1, overlayFogFadesAlpha = -1, overlayAtlas = -1, overlayAtlasRows = -1;
    GLint skyTop = -1, skyHorizon = -1;
    GLint uiScreen = -1, uiGlyphs = -1, uiGlyphRows = -1, uiSprites = -1, uiSpriteRows = -1;

    std::array<GpuMesh, meshKinds.size()> meshes{};
    GpuMesh waterGrid;
    GLuint overlayArray = 0;
    GLuint overlayBuffer = 0;
    GLuint emptyArray = 0;  // the sky needs no attributes, but core GL wants a vertex array bound
    GLuint atlasTexture = 0;
    GLuint uiArray = 0;
    GLuint uiBuffer = 0;
    std::vector<GLuint> spriteTextures;  // one per sprite page
    GLuint instanceBuffer = 0;
    // The ends of the last two frames: a frame waits for the one two before it, so the GPU
    // can work on one frame while the next is sent, but never falls further behind.
    std::array<GLsync, 2> frameFences{};
    // Its remainder by two picks the fence slot. It moves on only when a fence is set, so frames
    // skipped for an empty viewport do not disturb the order.
    std::size_t frameIndex = 0;

    RenderStats stats;

    int width = 0;
    int height = 0;

    // Reused every frame to spare allocations.
    OverlayBuilder overlay;
    std::vector<BlobShadow> shadows;
    std::vector<Particle> particles;
    std::vector<OpaqueMesh> opaque;
    std::vector<std::size_t> translucent;
    SpriteAtlas sprites;
    UiBatchBuilder ui;
    GlBackgroundPass background;
    GlDecalPass decals;
    std::vector<RenderUiItem> withSprites;  // this frame's world pictures and interface
    std::vector<MeshInstance> instances;
    // Runs over `instances`, in drawing order: DrawBatches takes a range of these, so both lists
    // must stay as Draw filled them until the translucent meshes are drawn.
    std::vector<MeshBatch> batches;

    // Also runs when Create gives up early. Handles not yet made are 0 and are passed over by GL.
    ~Impl() {
        for (GpuMesh& mesh : meshes) {
            Free(mesh);
        }
        Free(waterGrid);
        glDeleteVertexArrays(1, &overlayArray);
        glDeleteBuffers(1, &overlayBuffer);
        glDeleteVertexArrays(1, &emptyArray);
        glDeleteTextures(1, &atlasTexture);
        glDeleteVertexArrays(1, &uiArray);
        glDeleteBuffers(1, &uiBuffer);
        glDeleteTextures(static_cast<GLsizei>(spriteTextures.size()), spriteTextures.data());
        glDeleteBuffers(1, &instanceBuffer);
        for (GLsync fence : frameFences) {
            if (fence != nullptr) {
                glDeleteSync(fence);
            }
        }
        for (GLuint program : {litProgram, waterProgram, overlayProgram, skyProgram, uiProgram}) {
            glDeleteProgram(program);  // 0 is ignored
        }
    }

    // glUniform writes to the program in use, so the caller must first select the program whose
    // locations `u` holds.
    void SetScene(const SceneUniforms& u, const Mat4& viewProjection, const RenderFrame& frame) const {
        const RenderCamera& camera = frame.camera;
        const RenderLight& light = frame.light;
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, viewProjection.m.data());
        glUniform3f(u.cameraPosition, camera.position.x, camera.position.y, camera.position.z);
        glUniform3f(u.fogColor, light.fogColor.r, light.fogColor.g, light.fogColor.b);
        // An empty fog range means no fog.
        const bool hasFog = light.fogEnd > light.fogStart;
        // Without fog the range is put at a quarter and a half of the largest float: far beyond
        // the scene, yet still finite and with a start below its end, so the shader needs no
        // separate case.
        const float far = std::numeric_limits<float>::max() / 4.0f;
        glUniform2f(u.fogRange, hasFog ? light.fogStart : far, hasFog ? light.fogEnd : far * 2.0f);
        // A zero direction cannot be normalized, so the light then shines straight down.
        const Vec3 direction = light.direction.Normalized().SqrMagnitude() > 0.0f ? light.direction.Normalized() : Vec3{0, -1, 0};
        // A program without a light direction has -1 here, and the three light values are left out
        // together.
        if (u.lightDirection >= 0) {
            glUniform3f(u.lightDirection, direction.x, direction.y, direction.z);
            glUniform3f(u.lightColor, light.color.r, light.color.g, light.color.b);
            glUniform3f(u.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
        }
    }

    /// Appends `mesh` to the instances, opening a new batch when its kind or winding differs
    /// from the last one's, or when `first` batch is still to come.
    void AddInstance(const RenderMesh& mesh, std::size_t first) {
        const bool isMirrored = IsMirrored(mesh);
        // The size test comes first because back() needs a batch to exist. It also keeps
        // translucent meshes out of the last opaque batch: with 3 opaque batches and `first` = 3,
        // the first translucent mesh opens batch 3 even if its kind equals that of batch 2.
        if (batches.size() <= first || batches.back().kind != mesh.kind || batches.back().isMirrored != isMirrored) {
            batches.push_back({mesh.kind, isMirrored, instances.size(), 0});
        }
        instances.push_back(MakeInstance(mesh));
        ++batches.back().count;
    }

    /// Sends the glyph atlas again when glyphs were added; the atlas texture must be bound.
    /// Its v coordinates are scaled by GlyphRowsScale() in the shaders.
    void UploadGlyphsIfChanged() {
        // The whole atlas goes up again with its smaller levels, so the texture's height follows
        // Rows(). The changed mark is cleared only after sending, so glyphs added in a frame that
        // does not get here are sent by a later one.
        if (atlas->IsChanged()) {
            UploadWithMipmaps(atlas->Size(), atlas->Rows(), 1, atlas->Pixels().data());
            atlas->MarkUploaded();
        }
    }

    // Rows may be fewer than the atlas is wide. With a width of 1024 and 256 rows the factor is 4,
    // so a v of 0.125, which is row 128 of 1024, becomes 0.5 of the texture sent. It must be read
    // after the glyphs of the pass were added, since they can change Rows().
    float GlyphRowsScale() const { return static_cast<float>(atlas->Size()) / static_cast<float>(atlas->Rows()); }

    // Gives each sprite page a texture at the same index, made the first time the page is seen,
    // and sends only changed pages. It binds textures on the active unit and leaves the last one
    // bound, so a caller has to bind its own texture afterwards.
    void UploadSprites() {
        for (int page = 0; page < sprites.PageCount(); ++page) {
            if (static_cast<std::size_t>(page) >= spriteTextures.size()) {
                GLuint texture = 0;
                glGenTextures(1, &texture);
                glBindTexture(GL_TEXTURE_2D, texture);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                spriteTextures.push_back(texture);
            }
            if (sprites.IsChanged(page)) {
                glBindTexture(GL_TEXTURE_2D, spriteTextures[static_cast<std::size_t>(page)]);
                UploadWithMipmaps(SpriteAtlas::pageSize, sprites.Rows(page), 4, sprites.Pixels(page).data());
                sprites.MarkUploaded(page);
            }
        }
    }

    /// The interface over everything: one upload, a draw call per sprite page it uses.
    /// World pictures first (under the interface), then the interface.
    void DrawUi(const RenderFrame& frame) {
        // Without world pictures the frame's own list is used as it is, which spares copying it.
        // Otherwise the two lists are joined with the pictures in front, because later items are
        // painted over earlier ones.
        const std::vector<RenderUiItem>* items = &frame.ui;
        if (!frame.sprites.empty()) {
            withSprites.clear();
            ProjectWorldSprites(frame, width, height, withSprites);
            withSprites.insert(withSprites.end(), frame.ui.begin(), frame.ui.end());
            items = &withSprites;
        }
        if (items->empty()) {
            return;
        }
        // Laying out the items can add glyphs and sprites, so both uploads have to come after this
        // call.
        ui.Build(*items, *atlas, sprites);
        stats.labelsLaidOut = ui.LaidOutCount();
        const std::vector<UiVertex>& vertices = ui.Vertices();
        if (vertices.empty()) {
            return;
        }
        UploadSprites();
        glActiveTexture(GL_TEXTURE0);
        // Bound after UploadSprites, which may have left a sprite page on this unit;
        // UploadGlyphsIfChanged writes into whatever texture is bound here.
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        UploadGlyphsIfChanged();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Colour is blended by the source's alpha, but alpha itself is added unscaled: a
        // half-clear pixel over an opaque one gives 0.5 + 1 x 0.5 = 1, so the target stays opaque.
        // Scaling it too would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(uiProgram);
        glUniform2f(uiScreen, static_cast<float>(width), static_cast<float>(height));
        glUniform1i(uiGlyphs, 0);
        glUniform1f(uiGlyphRows, GlyphRowsScale());
        glUniform1i(uiSprites, 1);
        glBindVertexArray(uiArray);
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
                     GL_STREAM_DRAW);
        // Sprite pages are switched on unit 1, so the glyph atlas stays on unit 0 for all batches.
        glActiveTexture(GL_TEXTURE1);
        for (const UiBatch& batch : ui.Batches()) {
            // A negative page means the batch uses no sprites, so the texture and its row factor
            // are left as they were.
            if (batch.spritePage >= 0) {
                glBindTexture(GL_TEXTURE_2D, spriteTextures[static_cast<std::size_t>(batch.spritePage)]);
                glUniform1f(uiSpriteRows, static_cast<float>(SpriteAtlas::pageSize) / static_cast<float>(sprites.Rows(batch.spritePage)));
            }
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
            ++stats.uiDrawCalls;
            Count(static_cast<long long>(batch.count / 3));
        }
        // The upload helpers work on the active unit, so the next frame must start from unit 0
        // again.
        glActiveTexture(GL_TEXTURE0);
    }

    /// The sky, then the background gradient over it (an opaque gradient hides the sky), on
    /// the far plane; the depth test as the caller set it. Leaves blending off.
    void DrawBackdrop(const RenderFrame& frame) {
        const RenderCamera& camera = frame.camera;
        glDisable(GL_CULL_FACE);
        // The backdrop must not write depth, or it could hide what is drawn after it.
        glDepthMask(GL_FALSE);
        // Skips shading a sky that an opaque gradient would cover completely; an empty background
        // hides nothing.
        const bool isSkyHidden = !frame.background.IsEmpty() && frame.background.IsOpaque();
        if (camera.isSkyClear && !isSkyHidden) {
            glUseProgram(skyProgram);
            glUniform3f(skyTop, camera.skyTop.r, camera.skyTop.g, camera.skyTop.b);
            glUniform3f(skyHorizon, camera.skyHorizon.r, camera.skyHorizon.g, camera.skyHorizon.b);
            glBindVertexArray(emptyArray);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            Count(1);
        }
        if (const int triangles = background.Draw(frame.background); triangles > 0) {
            Count(triangles);
        }
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    /// Draws batches `first` to `last` (not included); their instances are in the buffer.
    void DrawBatches(std::size_t first, std::size_t last) {
        for (std::size_t b = first; b < last; ++b) {
            const MeshBatch& batch = batches[b];
            const GpuMesh& gpu = meshes[KindIndex(batch.kind)];
            // Front faces are clockwise here, and an odd number of negative scales turns them
            // over: (-1, 1, 1) is mirrored, while (-1, -1, 1) is only a half turn and is not.
            // Without the switch, back-face culling would remove the visible side. The last
            // setting stays in force after the loop.
            glFrontFace(batch.isMirrored ? GL_CCW : GL_CW);
            glBindVertexArray(gpu.vertexArray);
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            PointInstances(batch.first);
            glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(batch.count));
            Count(gpu.indexCount / 3 * static_cast<long long>(batch.count));
        }
    }

    void Count(long long triangles) {
        ++stats.drawCalls;
        stats.triangles += triangles;
    }

    // Draws the batches of one layer in the order they were built. The overlay program must be in
    // use with its scene values set; the vertex array is bound only once a batch of this layer
    // turns up.
    void DrawOverlay(OverlayLayer layer) {
        bool isBound = false;
        for (const OverlayBatch& batch : overlay.Batches()) {
            if (batch.layer != layer || batch.count == 0) {
                continue;
            }
            if (!isBound) {
                glBindVertexArray(overlayArray);
                isBound = true;
            }
            glUniform1i(overlayMode, static_cast<GLint>(batch.mode));
            // The small floor keeps the softness passed to the shader above zero.
            glUniform1f(overlaySoftness, std::max(batch.softness, 1e-3f));
            glUniform1i(overlayFogFadesAlpha, batch.isFogFadingAlpha ? 1 : 0);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
            stats.triangles += static_cast<long long>(batch.count / 3);
            ++stats.drawCalls;
        }
    }
};

// Both are defined here because a unique_ptr can only destroy Impl where the full type is known.
GlRenderer::GlRenderer(std::unique_ptr<Impl> impl_) : impl(std::move(impl_)) {}
GlRenderer::~GlRenderer() = default;

// Returns null on failure, and dropping `impl` then frees whatever GL objects were already made.
// An empty font path falls back to the default font that FindDefaultFont finds.
std::unique_ptr<GlRenderer> GlRenderer::Create(const GlRendererOptions& options, std::string* error) {
    std::string fontPath = options.fontPath;
    if (fontPath.empty()) {
        fontPath = FindDefaultFont(error);
        if (fontPath.empty()) {
            return nullptr;
        }
    }
    auto impl = std::make_unique<Impl>();
    impl->atlas = GlyphAtlas::Create(fontPath, options.glyphPixelSize, error);
    if (impl->atlas == nullptr) {
        return nullptr;
    }
    for (auto [program, sources] : {std::pair{&impl->litProgram, &litShader}, std::pair{&impl->waterProgram, &waterShader},
                                    std::pair{&impl->overlayProgram, &overlayShader}, std::pair{&impl->skyProgram, &skyShader},
                                    std::pair{&impl->uiProgram, &uiShader}}) {
        *program = BuildProgram(*sources, error);
        // The pairs hold pointers into `impl`, so a program built before a failing one is already
        // stored there and is deleted with it.
        if (*program == 0) {
            return nullptr;
        }
    }
    if (!impl->background.Create(error) || !impl->decals.Create(options.roundSegments, error)) {
        return nullptr;
    }
    impl->litScene.Find(impl->litProgram);
    impl->waterScene.Find(impl->waterProgram);
    impl->waterOrigin = glGetUniformLocation(impl->waterProgram, "uOrigin");
    impl->waterSize = glGetUniformLocation(impl->waterProgram, "uSize");
    impl->waterTime = glGetUniformLocation(impl->waterProgram, "uTime");
    impl->waterColor = glGetUniformLocation(impl->waterProgram, "uColor");
    impl->overlayScene.Find(impl->overlayProgram);
    impl->overlayMode = glGetUniformLocation(impl->overlayProgram, "uMode");
    impl->overlaySoftness = glGetUniformLocation(impl->overlayProgram, "uSoftness");
    impl->overlayFogFadesAlpha = glGetUniformLocation(impl->overlayProgram, "uFogFadesAlpha");
    impl->overlayAtlas = glGetUniformLocation(impl->overlayProgram, "uAtlas");
    impl->overlayAtlasRows = glGetUniformLocation(impl->overlayProgram, "uAtlasRows");
    impl->skyTop = glGetUniformLocation(impl->skyProgram, "uTop");
    impl->skyHorizon = glGetUniformLocation(impl->skyProgram, "uHorizon");
    impl->uiScreen = glGetUniformLocation(impl->uiProgram, "uScreen");
    impl->uiGlyphs = glGetUniformLocation(impl->uiProgram, "uGlyphs");
    impl->uiGlyphRows = glGetUniformLocation(impl->uiProgram, "uGlyphRows");
    impl->uiSprites = glGetUniformLocation(impl->uiProgram, "uSprites");
    impl->uiSpriteRows = glGetUniformLocation(impl->uiProgram, "uSpriteRows");

    // Made before the meshes, since each mesh's vertex array records this buffer's name. Draw
    // later replaces only the contents, so the name stays valid.
    glGenBuffers(1, &impl->instanceBuffer);
    for (MeshKind kind : meshKinds) {
        GpuMesh& mesh = impl->meshes[KindIndex(kind)];
        mesh = Upload(BuildMesh(kind, options.roundSegments));
        // Upload leaves no vertex array bound, so the mesh's own has to be bound again to receive
        // the instance attributes.
        glBindVertexArray(mesh.vertexArray);
        EnableInstances(impl->instanceBuffer);
        glBindVertexArray(0);
    }
    impl->waterGrid = Upload(BuildGrid(waterCells));

    glGenVertexArrays(1, &impl->overlayArray);
    glGenBuffers(1, &impl->overlayBuffer);
    glBindVertexArray(impl->overlayArray);
    glBindBuffer(GL_ARRAY_BUFFER, impl->overlayBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<const void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<const void*>(offsetof(OverlayVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<const void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);
    glGenVertexArrays(1, &impl->emptyArray);

    glGenVertexArrays(1, &impl->uiArray);
    glGenBuffers(1, &impl->uiBuffer);
    glBindVertexArray(impl->uiArray);
    glBindBuffer(GL_ARRAY_BUFFER, impl->uiBuffer);
    // Each row is a shader location, a number of floats and where they start. Some rows read
    // several neighbouring fields at once, such as the four from `localX` and the four from
    // `clipX0`, so those fields must stay in order. The sizes add up to 2 + 2 + 4 + 4 + 3 + 4 =
    // 19, the count asserted above.
    const struct {
        GLuint location;
        GLint size;
        std::size_t offset;
    } uiAttributes[] = {{0, 2, offsetof(UiVertex, x)},      {1, 2, offsetof(UiVertex, u)},
                        {2, 4, offsetof(UiVertex, color)},  {3, 4, offsetof(UiVertex, localX)},
                        {4, 3, offsetof(UiVertex, radius)}, {5, 4, offsetof(UiVertex, clipX0)}};
    for (const auto& attribute : uiAttributes) {
        glEnableVertexAttribArray(attribute.location);
        glVertexAttribPointer(attribute.location, attribute.size, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(attribute.offset));
    }
    glBindVertexArray(0);

    glGenTextures(1, &impl->atlasTexture);
    glBindTexture(GL_TEXTURE_2D, impl->atlasTexture);
    // The smallest filter reads the mipmap levels, so the texture is complete only once
    // UploadWithMipmaps has sent the full chain.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // GL keeps an error until it is asked for, so one check at the end covers the calls above.
    if (const GLenum code = glGetError(); code != GL_NO_ERROR) {
        if (error != nullptr) {
            *error = "OpenGL error " + std::to_string(code) + " while setting up the renderer";
        }
        return nullptr;
    }
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

void GlRenderer::Draw(const RenderFrame& frame, int width, int height) {
    Impl& r = *impl;
    // Stored before the early return: after a call with an empty viewport the statistics are zero
    // and ReadPixels gives an empty image.
    r.width = width;
    r.height = height;
    r.stats = {};
    if (width <= 0 || height <= 0) {
        return;
    }
    // With two slots, frame 2 finds in slot 0 the fence that frame 0 left there, waits for it and
    // frees the slot for its own fence at the end of Draw.
    GLsync& fence = r.frameFences[r.frameIndex % r.frameFences.size()];
    if (canWaitOnFences && fence != nullptr) {
        // A driver that never blocks (a software one offscreen) would otherwise let the CPU
        // queue frames without bound.
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(fence);
        fence = nullptr;
    }
    const RenderCamera& camera = frame.camera;
    // The right factor applies first: world to eye space, then eye space to clip space.
    const Mat4 viewProjection =
        Mat4::Perspective(camera.fieldOfViewY, static_cast<float>(width) / static_cast<float>(height), camera.nearPlane,
                          camera.farPlane) *
        Mat4::View(camera.position, camera.rotation);

    glViewport(0, 0, width, height);
    // glClear obeys the depth and colour masks, so both are opened before clearing.
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    // With a sky, colour need not be cleared, because the sky or an opaque gradient paints over
    // the whole viewport.
    if (camera.isSkyClear) {
        glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        glClearColor(camera.background.r, camera.background.g, camera.background.b, camera.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // An opaque backdrop is painted after the opaque meshes, only where they left the depth
    // clear, so that each pixel is filled once; one with see-through parts goes first, under
    // everything.
    const bool isBackdropLast = frame.background.IsOpaque();
    if (!isBackdropLast) {
        glDisable(GL_DEPTH_TEST);
        r.DrawBackdrop(frame);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    // Opaque meshes, one draw per kind and winding, near to far within each so that hidden
    // pixels fail the depth test before they are shaded; then the translucent ones far to near,
    // a draw per run of one kind. All their instances go up in one upload.
    const Vec3 eye = camera.position;
    r.instances.clear();
    r.batches.clear();
    r.opaque.clear();
    for (std::size_t i = 0; i < frame.meshes.size(); ++i) {
        const RenderMesh& mesh = frame.meshes[i];
        // Alpha of 1 or more counts as opaque and values between 0 and 1 as translucent; a mesh
        // with alpha 0 or less enters neither list.
        if (!HasZeroScale(mesh) && mesh.color.a >= 1.0f) {
            r.opaque.push_back({KindIndex(mesh.kind) * 2 + (IsMirrored(mesh) ? 1 : 0), (mesh.position - eye).SqrMagnitude(), i});
        }
    }
    std::sort(r.opaque.begin(), r.opaque.end(), [](const OpaqueMesh& a, const OpaqueMesh& b) {
        if (a.batch != b.batch) {
            return a.batch < b.batch;
        }
        // Equal distances fall back to the mesh's place in the frame, so the order does not depend
        // on how the sort treats ties.
        return a.distance != b.distance ? a.distance < b.distance : a.index < b.index;
    });
    for (const OpaqueMesh& mesh : r.opaque) {
        r.AddInstance(frame.meshes[mesh.index], 0);
    }
    // Marks where the translucent batches will begin; AddInstance and both DrawBatches calls use
    // it as the border.
    const std::size_t opaqueBatches = r.batches.size();
    r.translucent.clear();
    for (std::size_t i = 0; i < frame.meshes.size(); ++i) {
        const RenderMesh& mesh = frame.meshes[i];
        if (!HasZeroScale(mesh) && mesh.color.a > 0.0f && mesh.color.a < 1.0f) {
            r.translucent.push_back(i);
        }
    }
    // Blending needs what lies behind to be painted first. The distance is that of each mesh's
    // position, not of its nearest point, and it stays squared because only the order counts.
    std::sort(r.translucent.begin(), r.translucent.end(), [&](std::size_t a, std::size_t b) {
        return (frame.meshes[a].position - eye).SqrMagnitude() > (frame.meshes[b].position - eye).SqrMagnitude();
    });
    // Only neighbours in the order share a batch: box, box, sphere, box gives three, since joining
    // the last box to the first two would break far to near.
    for (std::size_t i : r.translucent) {
        r.AddInstance(frame.meshes[i], opaqueBatches);
    }
    if (!r.instances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, r.instanceBuffer);
        // The vertex arrays refer to the buffer by name, so new contents of another size need no
        // change to them until DrawBatches moves the pointers.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.instances.size() * sizeof(MeshInstance)), r.instances.data(),
                     GL_STREAM_DRAW);
    }
    glUseProgram(r.litProgram);
    r.SetScene(r.litScene, viewProjection, frame);
    r.DrawBatches(0, opaqueBatches);
    if (isBackdropLast) {
        glDepthFunc(GL_LEQUAL);  // the backdrop lies on the far plane, where the depth was cleared
        r.DrawBackdrop(frame);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
    }

    // Comes after the opaque meshes, whose depth it needs, and before shadows and water, which
    // then blend over the decals. Culling and the program are set again afterwards.
    r.decals.Draw(frame, viewProjection, width, height, r.stats.drawCalls, r.stats.triangles);
    glEnable(GL_CULL_FACE);
    glUseProgram(r.litProgram);

    // Blended geometry, built on the CPU and sent in one upload.
    const OverlayView view{eye, camera.rotation.Right(), camera.rotation.Up()};
    // The overlay arrays are refilled from nothing each frame; clearing keeps their storage for
    // reuse.
    r.overlay.Clear();
    r.shadows.clear();
    PlaceBlobShadows(frame, r.shadows);
    // Shadows, lines, particles and labels all go into one vertex list, from which DrawOverlay
    // later picks by layer.
    r.overlay.AddShadows(r.shadows);
    for (const RenderLine& line : frame.lines) {
        r.overlay.AddLine(line, view);
    }
    r.particles.clear();
    for (const RenderParticles& burst : frame.particles) {
        ComputeParticles(burst, r.particles);
    }
    r.overlay.AddParticles(r.particles, view);
    for (const RenderLabel& label : frame.labels) {
        r.overlay.AddLabel(label, *r.atlas);
    }
    const std::vector<OverlayVertex>& vertices = r.overlay.Vertices();
    if (!vertices.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, r.overlayBuffer);
        // A fresh store each frame lets the driver keep drawing from the last one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(OverlayVertex)), vertices.data(),
                     GL_STREAM_DRAW);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, r.atlasTexture);
    // Has to follow the labels above, which may have added glyphs, and come before the row factor
    // is passed to the overlay program.
    r.UploadGlyphsIfChanged();

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended geometry is still tested against the opaque depth but does not write its own, so it
    // cannot cut out what is drawn behind it later. What lies over what is therefore decided by
    // the order of the passes below.
    glDepthMask(GL_FALSE);

    glUseProgram(r.overlayProgram);
    r.SetScene(r.overlayScene, viewProjection, frame);
    glUniform1i(r.overlayAtlas, 0);
    glUniform1f(r.overlayAtlasRows, r.GlyphRowsScale());
    glDisable(GL_CULL_FACE);
    // Shadows lie on their surface: pull them forward in depth instead of lifting them far.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values move the shadows towards the eye, so that they pass the GL_LESS test against
    // the surface they lie on.
    glPolygonOffset(-1.0f, -4.0f);
    r.DrawOverlay(OverlayLayer::Ground);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Culling is still off here, so the water can be seen from below as well. One grid serves all
    // waters: origin and size are uniforms, and the size's y is not used.
    if (!frame.waters.empty()) {
        glUseProgram(r.waterProgram);
        r.SetScene(r.waterScene, viewProjection, frame);
        glUniform1f(r.waterTime, frame.time);
        glBindVertexArray(r.waterGrid.vertexArray);
        for (const RenderWater& water : frame.waters) {
            glUniform3f(r.waterOrigin, water.position.x, water.position.y, water.position.z);
            glUniform2f(r.waterSize, water.size.x, water.size.z);
            glUniform4f(r.waterColor, water.color.r, water.color.g, water.color.b, water.color.a);
            glDrawElements(GL_TRIANGLES, r.waterGrid.indexCount, GL_UNSIGNED_SHORT, nullptr);
            r.Count(r.waterGrid.indexCount / 3);
        }
    }

    // The instances were uploaded with the opaque ones, and the lit program has kept the scene
    // values set earlier in this frame, so neither is sent again.
    if (r.batches.size() > opaqueBatches) {
        glEnable(GL_CULL_FACE);
        glUseProgram(r.litProgram);
        r.DrawBatches(opaqueBatches, r.batches.size());
        glDisable(GL_CULL_FACE);
    }

    // The overlay program's uniforms also last from the ground layer, and the glyph atlas is still
    // bound on unit 0.
    glUseProgram(r.overlayProgram);
    r.DrawOverlay(OverlayLayer::Top);

    // Last, because it switches the depth test off and is meant to cover the scene.
    r.DrawUi(frame);

    // A mirrored batch may have left the winding turned over. The masks, blending and bindings are
    // put back too, so that code running between frames does not inherit them.
    glFrontFace(GL_CW);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
    if (canWaitOnFences) {
        // Placed after the frame's last command, so its signal means that all of the frame's work
        // is done. It fills the slot emptied at the start of Draw.
        r.frameFences[r.frameIndex++ % r.frameFences.size()] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
}

// The reference shows the live counters: the next Draw resets them, so a caller that compares
// frames has to copy them.
const RenderStats& GlRenderer::LastStats() const { return impl->stats; }

// Reads from the framebuffer bound at the time of the call, at the size given to the last Draw, so
// it should be called before something else is drawn there.
RgbaImage GlRenderer::ReadPixels() const {
    RgbaImage image;
    if (impl->width <= 0 || impl->height <= 0) {
        return image;
    }
    image.width = impl->width;
    image.height = impl->height;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(image.height));
    // Without row padding the data takes exactly width x 4 x height bytes, which is the size of
    // `bottomUp`.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.pixels.resize(bottomUp.size());
    for (int row = 0; row < image.height; ++row) {
        // GL delivers the bottom row first and the image keeps the top row first. With a height of
        // 3, row 0 is copied from row 2, row 1 from itself and row 2 from row 0.
        const auto source = bottomUp.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(image.height - 1 - row));
        std::copy(source, source + static_cast<std::ptrdiff_t>(rowBytes),
                  image.pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(row)));
    }
    return image;
}

// Joins the messages of the sprite atlas and the decal pass, with a line break between them only
// when both have something to say.
std::string GlRenderer::TakeSpriteErrors() {
    std::string errors = impl->sprites.TakeErrors();
    const std::string decalErrors = impl->decals.TakeErrors();
    if (!decalErrors.empty()) {
        errors += (errors.empty() ? "" : "\n") + decalErrors;
    }
    return errors;
}

std::string GlRenderer::TakeGlErrors() {
    std::string errors;
    // GL can hold several error flags, and each glGetError call returns and clears one, so it is
    // asked until none is left.
    for (GLenum code = glGetError(); code != GL_NO_ERROR; code = glGetError()) {
        errors += (errors.empty() ? "OpenGL error 0x" : ", 0x");
        static const char* digits = "0123456789abcdef";
        // Writes four hex digits from the highest down: 0x0502 gives 0, 5, 0 and 2 at shifts 12,
        // 8, 4 and 0, with the leading zero kept.
        for (int shift = 12; shift >= 0; shift -= 4) {
            errors += digits[(code >> shift) & 0xF];
        }
    }
    return errors;
}

}  // namespace tt
