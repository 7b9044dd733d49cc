#pragma once

#include <cstddef>
#include <vector>

#include <epoxy/gl.h>

namespace bw {

// One vertex as the scene shader reads it.
struct SceneVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

// Vertex and index buffers of one shape on the GPU, drawn as triangles.
class GpuMesh {
public:
    GpuMesh();
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Replaces the contents; the buffers grow as needed and are reused otherwise.
    void Upload(const std::vector<SceneVertex>& vertices, const std::vector<unsigned>& indices);
    void Draw() const;
    std::size_t IndexCount() const { return indexCount_; }

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::size_t vertexCapacity_ = 0, indexCapacity_ = 0, indexCount_ = 0;
};

}  // namespace bw
