/*
 * Uploads each named mesh into its own vertex array with a vertex and an index buffer, and draws
 * them instanced from one buffer that all meshes share. Build comes first and needs a current GL
 * context, since it makes that buffer and fills the table Find searches. Each frame
 * UploadInstances replaces the instance data, then Draw turns a set of hidden sides into a run of
 * indices and DrawRange issues it.
 */
#include "app/mesh_library.h"

#include <cstddef>

#include "app/gl_api.h"

#include "app/hidden_sides.h"
#include "app/mesh_builder.h"
#include "engine/log.h"

namespace app {

namespace {
constexpr GLuint kInstanceAttrib = 3;  // 3..6 model columns, 7 base, 8 shadow, 9 highlight

// Starts the instance attributes at instance `first` by byte offset, as the draw call used here
// takes no base instance: with 112-byte instances, first = 10 starts at byte 1120. The mesh's
// vertex array and the instance buffer must both be bound, because each pointer call records the
// two together.
void PointInstanceAttributes(std::size_t first) {
  const std::size_t stride = sizeof(InstanceData);
  const std::size_t base = first * stride;
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(kInstanceAttrib + i, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
  glVertexAttribPointer(kInstanceAttrib + 4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + offsetof(InstanceData, base)));
  glVertexAttribPointer(kInstanceAttrib + 5, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + offsetof(InstanceData, shadow)));
  glVertexAttribPointer(kInstanceAttrib + 6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + offsetof(InstanceData, highlight)));
}
}  // namespace

// Deleting GL objects needs the context, so the library must go before the context does.
MeshLibrary::~MeshLibrary() {
  for (auto& [name, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

void MeshLibrary::Build() {
  glGenBuffers(1, &instanceBuffer_);
  for (const std::string& name : MeshNames()) {
    MeshData data;
    BuildNamedMesh(name, &data);
    GpuMesh m;
    m.boundsCentre = (data.boundsMin + data.boundsMax) * 0.5f;
    // Half the diagonal of the bounds: about 0.87 for a 1 x 1 x 1 box.
    m.boundsRadius = glm::length(data.boundsMax - data.boundsMin) * 0.5f;
    m.boundsSize = data.boundsMax - data.boundsMin;
    m.hideableSides = HideableSides(data.closedSides);
    m.closedSides = data.closedSides;
    m.topHeight = data.boundsMax.y;
    m.topDiscRadius = data.topDiscRadius;
    for (const MeshData::Sector& sector : data.sectors) m.sectors.push_back({{sector.firstIndex, sector.indexCount}, sector.centre, sector.radius});
    // Every variant's indices one after the other in the one index buffer.
    std::vector<std::uint32_t> indices;
    const unsigned droppable = m.hideableSides | m.closedSides;
    // The table is indexed by the side mask itself, so six side bits need 64 slots.
    const unsigned variantCount = droppable ? 64 : 1;
    m.variants.resize(variantCount);
    for (unsigned hidden = 0; hidden < variantCount; ++hidden) {
      // A mask with a side that can't be dropped keeps an empty range. With droppable = 5, only
      // masks 0, 1, 4 and 5 are filled.
      if ((hidden & droppable) != hidden) continue;
      // Mask 0 goes in first and unchanged, so variant 0 starts at index 0 and the sectors'
      // firstIndex values hold in the joined buffer too.
      const std::vector<std::uint32_t> part = hidden ? IndicesWithoutSides(data, hidden) : data.indices;
      m.variants[hidden] = {static_cast<int>(indices.size()), static_cast<int>(part.size())};
      indices.insert(indices.end(), part.begin(), part.end());
    }
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, data.vertices.size() * sizeof(MeshVertex), data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
    glGenBuffers(1, &m.ebo);
    // The element buffer binding is stored in the bound vertex array, so DrawRange need not bind
    // it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(std::uint32_t), indices.data(), GL_STATIC_DRAW);
    // The vertex attributes above keep m.vbo; only pointers set from here on read the instance
    // buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint i = 0; i < 7; ++i) {
      glEnableVertexAttribArray(kInstanceAttrib + i);
      glVertexAttribDivisor(kInstanceAttrib + i, 1);
    }
    PointInstanceAttributes(0);
    meshes_.emplace(name, m);
  }
  // Unbound so that a later element buffer binding can't change the last mesh's vertex array.
  glBindVertexArray(0);
}

// The pointer stays good as the map grows, since unordered_map doesn't move its elements.
const GpuMesh* MeshLibrary::Find(const std::string& name) {
  auto it = meshes_.find(name);
  if (it != meshes_.end()) return &it->second;
  if (warned_.insert(name).second) eng::log::Warning("no mesh is called '" + name + "'; its renderers are not drawn");
  return nullptr;
}

void MeshLibrary::UploadInstances(const InstanceData* data, std::size_t count) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const std::size_t bytes = count * sizeof(InstanceData);
  // Grows with room to spare and never shrinks: a first upload of 100 instances reserves 214.
  if (count > instanceCapacity_) instanceCapacity_ = count + count / 2 + 64;
  // A fresh store each frame (orphaning) lets the driver keep drawing from last frame's copy.
  glBufferData(GL_ARRAY_BUFFER, instanceCapacity_ * sizeof(InstanceData), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
}

// `hidden` must name only sides the mesh can drop: another mask inside the table finds an empty
// range and draws nothing, while one past its end draws the whole mesh.
void MeshLibrary::Draw(const GpuMesh& mesh, unsigned hidden, std::size_t first, std::size_t count) const {
  DrawRange(mesh, mesh.variants[hidden < mesh.variants.size() ? hidden : 0], first, count);
}

void MeshLibrary::DrawRange(const GpuMesh& mesh, GpuMesh::Range range, std::size_t first, std::size_t count) const {
  if (count == 0 || range.count == 0) return;
  glBindVertexArray(mesh.vao);
  // The array buffer binding is not part of the vertex array, so it is set again before the
  // pointers are moved.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  PointInstanceAttributes(first);
  glDrawElementsInstanced(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                          reinterpret_cast<const void*>(static_cast<std::size_t>(range.first) * sizeof(std::uint32_t)),
                          static_cast<GLsizei>(count));
}

}  // namespace app
