/*
 * Generates indexed triangle lists for the unit primitives and for a flat grid. BuildMesh picks a
 * recipe by kind and appends its pieces to one MeshData: flat faces as quads, round bodies as a
 * profile swept around the y axis, and discs that close the cylinder. Each piece reads the vertex
 * count before it adds anything and offsets its indices by it, so pieces can follow one another in
 * any order. Vertices are repeated along hard edges, because a vertex carries only one normal.
 */
#include "platform/render/MeshBuilder.h"

#include <cassert>
#include <cmath>

namespace tt {

namespace {

constexpr float pi = 3.14159265358979f;
constexpr int cylinderSegments = 24;  // around the y axis

// One ring of a swept surface. The two normal parts, away from the axis and along y, must have
// length 1 together, because AddLathe copies them without normalising.
struct ProfilePoint {
    float radius;
    float y;
    float normalRadial;
    float normalY;
};

// Indices are 16 bits wide, so a mesh may hold at most 65536 vertices. The assert checks this in
// debug builds; without it the cast would keep only the low 16 bits and point at a wrong vertex.
std::uint16_t Index(std::size_t i) {
    assert(i <= 0xffff);
    return static_cast<std::uint16_t>(i);
}

/// A quad a-b-c-d with (b - a) x (d - a) along its normal.
void AddQuad(MeshData& mesh, Vec3 centre, Vec3 u, Vec3 v, Vec3 normal) {
    // The edges u and v are full lengths, and u x v must point along the normal or the face is
    // culled from outside. For the box's +x face u is y and v is z, and y x z is x.
    const std::size_t base = mesh.vertices.size();
    mesh.vertices.push_back({centre - u * 0.5f - v * 0.5f, normal});
    mesh.vertices.push_back({centre + u * 0.5f - v * 0.5f, normal});
    mesh.vertices.push_back({centre + u * 0.5f + v * 0.5f, normal});
    mesh.vertices.push_back({centre - u * 0.5f + v * 0.5f, normal});
    for (const std::size_t i : {0, 1, 2, 0, 2, 3}) {
        mesh.indices.push_back(Index(base + i));
    }
}

/// Sweeps a profile (bottom to top) around the y axis.
void AddLathe(MeshData& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    const std::size_t base = mesh.vertices.size();
    for (const ProfilePoint& p : profile) {
        // The last step lands on the first one's position again, so a ring has segments + 1
        // vertices and the index loop needs no wrap-around.
        for (int j = 0; j <= segments; ++j) {
            const float angle = 2.0f * pi * static_cast<float>(j) / segments;
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            mesh.vertices.push_back(
                {{p.radius * c, p.y, p.radius * s}, {p.normalRadial * c, p.normalY, p.normalRadial * s}});
        }
    }
    const std::size_t stride = segments + 1;
    // Joins each ring to the one above, so a profile of n points gives n - 1 bands. At a pole the
    // ring shrinks to a point and one triangle of each pair has practically no area.
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        for (std::size_t j = 0; j < static_cast<std::size_t>(segments); ++j) {
            const std::size_t a = base + i * stride + j;  // this ring, this segment
            const std::size_t b = a + stride;             // ring above
            for (const std::size_t k : {a, b, a + 1, a + 1, b, b + 1}) {
                mesh.indices.push_back(Index(k));
            }
        }
    }
}

// Closes a cylinder end with a fan around a centre vertex. The rim has vertices of its own, since
// the side's share the positions but have normals pointing outwards.
void AddCap(MeshData& mesh, float y, float radius, bool isTop, int segments) {
    const std::size_t centre = mesh.vertices.size();
    const Vec3 normal{0.0f, isTop ? 1.0f : -1.0f, 0.0f};
    mesh.vertices.push_back({{0.0f, y, 0.0f}, normal});
    for (int j = 0; j <= segments; ++j) {
        const float angle = 2.0f * pi * static_cast<float>(j) / segments;
        mesh.vertices.push_back({{radius * std::cos(angle), y, radius * std::sin(angle)}, normal});
    }
    for (std::size_t j = 0; j < static_cast<std::size_t>(segments); ++j) {
        const std::size_t p0 = centre + 1 + j;
        const std::size_t p1 = p0 + 1;
        mesh.indices.push_back(Index(centre));
        // Seen from outside, the two ends run round in opposite directions, so the rim pair is
        // swapped for the top.
        mesh.indices.push_back(Index(isTop ? p1 : p0));
        mesh.indices.push_back(Index(isTop ? p0 : p1));
    }
}

/// Quarter circle of `rings` steps from angle `from` to `to` (radians, 0 = equator), centred
/// at height `centreY`.
void AddArc(std::vector<ProfilePoint>& profile, float radius, float centreY, float from, float to, int rings) {
    // Both ends are included, so `rings` steps add rings + 1 points.
    for (int k = 0; k <= rings; ++k) {
        const float angle = from + (to - from) * static_cast<float>(k) / static_cast<float>(rings);
        profile.push_back({radius * std::cos(angle), centreY + radius * std::sin(angle), std::cos(angle), std::sin(angle)});
    }
}

}  // namespace

MeshData BuildMesh(MeshKind kind, int roundSegments) {
    // A multiple of 3 lets the divisions below come out whole: 12 gives 8 steps from pole to pole
    // for a sphere, or 4 for each half of a capsule.
    assert(roundSegments >= 3 && roundSegments % 3 == 0);
    MeshData mesh;
    switch (kind) {
        case MeshKind::Box: {
            const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
            AddQuad(mesh, x * 0.5f, y, z, x);
            AddQuad(mesh, x * -0.5f, z, y, -x);
            AddQuad(mesh, y * 0.5f, z, x, y);
            AddQuad(mesh, y * -0.5f, x, z, -y);
            AddQuad(mesh, z * 0.5f, x, y, z);
            AddQuad(mesh, z * -0.5f, y, x, -z);
            break;
        }
        case MeshKind::Sphere: {
            std::vector<ProfilePoint> profile;
            AddArc(profile, 0.5f, 0.0f, -pi / 2, pi / 2, roundSegments * 2 / 3);
            AddLathe(mesh, profile, roundSegments);
            break;
        }
        case MeshKind::Capsule: {
            std::vector<ProfilePoint> profile;
            // Each arc ends with a ring at its equator, at y -0.5 and 0.5. The sweep joins these
            // two rings like any others, which makes the straight side without extra points.
            AddArc(profile, 0.5f, -0.5f, -pi / 2, 0.0f, roundSegments / 3);
            AddArc(profile, 0.5f, 0.5f, 0.0f, pi / 2, roundSegments / 3);
            AddLathe(mesh, profile, roundSegments);
            break;
        }
        case MeshKind::Cylinder:
            // Columns stand large in view: their outline keeps the finer division.
            AddLathe(mesh, {{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}}, cylinderSegments);
            // The caps take the side's segment count so that their rims meet it exactly.
            AddCap(mesh, 1.0f, 0.5f, true, cylinderSegments);
            AddCap(mesh, -1.0f, 0.5f, false, cylinderSegments);
            break;
        case MeshKind::Plane:
            AddQuad(mesh, Vec3::Zero(), {0, 0, 10}, {10, 0, 0}, Vec3::Up());
            break;
    }
    return mesh;
}

MeshData BuildGrid(int cells) {
    // The largest grid this allows is 254 cells, with 255 x 255 = 65025 vertices.
    assert(cells >= 1 && (cells + 1) * (cells + 1) <= 0xffff);
    MeshData mesh;
    for (int i = 0; i <= cells; ++i) {
        for (int j = 0; j <= cells; ++j) {
            const float x = static_cast<float>(j) / static_cast<float>(cells) - 0.5f;
            const float z = static_cast<float>(i) / static_cast<float>(cells) - 0.5f;
            mesh.vertices.push_back({{x, 0.0f, z}, Vec3::Up()});
        }
    }
    const std::size_t stride = static_cast<std::size_t>(cells) + 1;
    for (std::size_t i = 0; i < static_cast<std::size_t>(cells); ++i) {
        for (std::size_t j = 0; j < static_cast<std::size_t>(cells); ++j) {
            // Rows run along +z, columns along +x: z x x is +y.
            const std::size_t a = i * stride + j;
            const std::size_t up = a + stride;  // next z
            for (const std::size_t k : {a, up, a + 1, a + 1, up, up + 1}) {
                mesh.indices.push_back(Index(k));
            }
        }
    }
    return mesh;
}

}  // namespace tt
